# One ctest test per GoogleTest suite instead of one per case: the suite's cases run in one process,
# so a suite that starts the engine (and decodes the sound banks) pays for it once, not per case.
# The sanitizer stage uses it (GRIMVALE_TESTS_PER_SUITE), where each process start costs most.
# Like gtest_discover_tests, the suites are listed after each build of the program.
function(grimvale_suite_tests target label)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DLABEL=${label} -DOUTPUT=${ctest_file}
            -DWORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/ListSuites.cmake
    VERBATIM)
  # A program not built in this stage has no list yet: its suites are simply not there.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(WRITE ${include_file} "if(EXISTS [==[${ctest_file}]==])\n  include([==[${ctest_file}]==])\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
