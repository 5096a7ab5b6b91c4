# Third-party pieces for the mingw-w64 build. Debian's header-only libraries (RapidJSON, stb)
# live in /usr/include, which must not be searched whole by the cross compiler, so their folders
# are linked into one include folder of their own; stb's implementations are compiled here.
set(windows_headers ${CMAKE_BINARY_DIR}/windows-headers)
file(MAKE_DIRECTORY ${windows_headers})
foreach(library stb rapidjson)
  if(NOT EXISTS ${windows_headers}/${library})
    file(CREATE_LINK /usr/include/${library} ${windows_headers}/${library} SYMBOLIC)
  endif()
endforeach()
set(RAPIDJSON_INCLUDE_DIR ${windows_headers})

add_library(stb_windows STATIC ${CMAKE_SOURCE_DIR}/cmake/win/StbImplementation.c)
target_include_directories(stb_windows SYSTEM PUBLIC ${windows_headers})
# stb's own code, not ours: its warnings are not ours to fix.
target_compile_options(stb_windows PRIVATE -w)
add_library(PkgConfig::STB ALIAS stb_windows)

# The static zlib, so that the executable needs no zlib1.dll.
set(ZLIB_LIBRARY ${CMAKE_FIND_ROOT_PATH}/lib/libz.a CACHE FILEPATH "zlib for Windows" FORCE)
set(ZLIB_LIBRARY_RELEASE ${ZLIB_LIBRARY} CACHE FILEPATH "zlib for Windows" FORCE)
