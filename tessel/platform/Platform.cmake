# Chooses the platform back end. Each back end adds its sources to `tessel` and names the
# process entry in TESSEL_MAIN_SOURCES.
file(GLOB platform_common CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/*.cpp)
list(FILTER platform_common EXCLUDE REGEX ".*/Main(Win)?\\.cpp$")
target_sources(tessel PRIVATE ${platform_common})

if(TESSEL_PLATFORM STREQUAL "SDL")
  file(GLOB platform_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/platform/sdl/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/window/sdl/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/input/sdl/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/audio/sdl/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/video/gl/*.cpp)
  target_sources(tessel PRIVATE ${platform_sources})
  target_compile_definitions(tessel PUBLIC TESSEL_PLATFORM_SDL=1)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  target_link_libraries(tessel PUBLIC PkgConfig::SDL2 PkgConfig::EPOXY)
  include(${CMAKE_SOURCE_DIR}/cmake/EmbedText.cmake)
  file(GLOB engine_glsl CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shaders/*.glsl)
  embed_glsl(tessel tessel/shaders tessel::shaders ${engine_glsl})
  set(TESSEL_MAIN_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/Main.cpp)
elseif(TESSEL_PLATFORM STREQUAL "WIN")
  file(GLOB platform_sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/core/win/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/platform/win/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/window/win/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/input/win/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/audio/win/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/video/d3d11/*.cpp)
  list(FILTER platform_sources EXCLUDE REGEX ".*/MainWin\\.cpp$")
  target_sources(tessel PRIVATE ${platform_sources})
  target_compile_definitions(tessel PUBLIC TESSEL_PLATFORM_WIN=1 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
  target_link_libraries(tessel PUBLIC d3d11 dxgi xinput9_1_0 winmm user32 gdi32 shell32 ole32 psapi)
  include(${CMAKE_SOURCE_DIR}/cmake/HlslShaders.cmake)
  file(GLOB engine_hlsl CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shaders/*.hlsl)
  # The batch stage reads its matrices from a texture, which vertex stages of level 9 cannot.
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/shaders/TextureBatchVS.hlsl
                              PROPERTIES HLSL_PROFILE vs_4_0)
  compile_hlsl(tessel tessel/shaders tessel::shaders ${engine_hlsl})
  set(TESSEL_MAIN_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/win/MainWin.cpp)
else()
  message(FATAL_ERROR "Unknown TESSEL_PLATFORM '${TESSEL_PLATFORM}'")
endif()
