# The unit tests for Windows: GoogleTest built from Debian's sources, the portable unit tests
# linked against the Windows engine, and the whole program run under Wine as one test labelled
# `windows`. Tests of other platforms' back ends (SDL, OpenGL, the POSIX file calls) stay out.
set(GOOGLETEST_SOURCE /usr/src/googletest)
if(NOT EXISTS ${GOOGLETEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest sources are missing in ${GOOGLETEST_SOURCE}: install googletest")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(windows_unit_sources ${unit_sources})
file(GLOB_RECURSE windows_only_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
list(FILTER windows_only_tests INCLUDE REGEX ".*/(win|d3d11)/[A-Za-z0-9]*Test\\.cpp$")
set(windows_render_sources ${windows_only_tests})
list(FILTER windows_render_sources INCLUDE REGEX ".*RenderTest\\.cpp$")
list(FILTER windows_only_tests EXCLUDE REGEX ".*RenderTest\\.cpp$")
list(APPEND windows_unit_sources ${windows_only_tests})
list(FILTER windows_unit_sources EXCLUDE REGEX ".*/(sdl|gl)/.*")
set(WINDOWS_EXCLUDED_TESTS
    FileSystemTest.cpp)     # the XDG data folder and POSIX paths
set(windows_test_support ${test_support})
list(FILTER windows_test_support EXCLUDE REGEX ".*/GLFixture\\.cpp$")
foreach(excluded ${WINDOWS_EXCLUDED_TESTS})
  list(FILTER windows_unit_sources EXCLUDE REGEX ".*/${excluded}$")
endforeach()

add_executable(tessel_unit_tests ${windows_unit_sources} ${windows_test_support})
target_link_libraries(tessel_unit_tests PRIVATE test_paths grimvale_core tessel GTest::gtest GTest::gtest_main GTest::gmock)
target_include_directories(tessel_unit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_dependencies(tessel_unit_tests grimvale_resources grimvale_generated_resources)

find_program(WINE_PROGRAM wine)
find_program(WINESERVER_PROGRAM wineserver PATHS /usr/lib/wine)
if(NOT WINE_PROGRAM OR NOT WINESERVER_PROGRAM)
  message(FATAL_ERROR "The Windows tests run under Wine, which is missing: run scripts/setup --windows")
endif()
add_test(NAME windows_unit_tests
         COMMAND ${CMAKE_COMMAND} -DWINE=${WINE_PROGRAM} -DWINESERVER=${WINESERVER_PROGRAM} -DWINEPREFIX=${CMAKE_BINARY_DIR}/wine
                 -DPROGRAM=$<TARGET_FILE:tessel_unit_tests> -P ${CMAKE_SOURCE_DIR}/cmake/win/RunTestSuites.cmake
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(windows_unit_tests PROPERTIES LABELS windows TIMEOUT 600)

# The Direct3D 11 renderer's own pixel checks need a display: Wine draws through the X server.
add_executable(windows_render_tests ${windows_render_sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/ProbePicture.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/support/HeadlessSettings.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/support/BackEndChecks.cpp
                                    ${CMAKE_CURRENT_SOURCE_DIR}/support/BatchScenes.cpp)
target_link_libraries(windows_render_tests PRIVATE grimvale_core tessel GTest::gtest GTest::gtest_main)
target_include_directories(windows_render_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "The Windows render tests run under Xvfb, which is missing: run scripts/setup")
endif()
add_test(NAME windows_render_tests
         COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all
                 ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${WINE_PROGRAM} $<TARGET_FILE:windows_render_tests>
         WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(windows_render_tests PROPERTIES LABELS windows TIMEOUT 300)

# The packed zip, unpacked and played from the main menu into a finished level.
add_test(NAME windows_package
         COMMAND ${CMAKE_COMMAND} -DZIP=${CMAKE_SOURCE_DIR}/dist/grimvale-windows.zip
                 -DREPLAY=${CMAKE_SOURCE_DIR}/tests/replays/001.replay -DWORK=${CMAKE_BINARY_DIR}/package-check
                 -DWINE=${WINE_PROGRAM} -DXVFB_RUN=${XVFB_RUN} -DWINEPREFIX=${CMAKE_BINARY_DIR}/wine
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/e2e/RunWindowsPackage.cmake)
set_tests_properties(windows_package PROPERTIES LABELS windows TIMEOUT 600)
