# Runs a GoogleTest program under Wine one suite per process, as ctest runs each Linux test in a
# process of its own: a suite never sees the process-wide engine state another one left behind.
# A Wine server kept alive for the whole run makes each process start in a fifth of a second
# instead of about three; it is stopped at the end so later programs start their own.
#   cmake -DWINE=... -DWINESERVER=... -DWINEPREFIX=... -DPROGRAM=... -P RunTestSuites.cmake
set(ENV{WINEPREFIX} ${WINEPREFIX})
set(ENV{WINEDEBUG} -all)
execute_process(COMMAND ${WINESERVER} --persistent OUTPUT_FILE /dev/null ERROR_FILE /dev/null)

function(stop_server)
  execute_process(COMMAND ${WINESERVER} --kill)
  execute_process(COMMAND ${WINESERVER} --wait)
endfunction()

function(stop_and_fail text)
  stop_server()
  message(FATAL_ERROR "${text}")
endfunction()

# Output goes through a file: Wine's services live on with the server and would hold a pipe open.
set(output_file ${CMAKE_CURRENT_BINARY_DIR}/wine-test-output.txt)
execute_process(COMMAND ${WINE} ${PROGRAM} --gtest_list_tests OUTPUT_FILE ${output_file} ERROR_FILE ${output_file}.err
                RESULT_VARIABLE listed)
file(READ ${output_file} listing)
if(NOT listed EQUAL 0)
  stop_and_fail("${PROGRAM} did not list its tests under Wine (${listed})")
endif()
string(REPLACE "\r" "" listing "${listing}")
string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_/]+\\." suites "${listing}")
set(failed)
set(count 0)
foreach(suite ${suites})
  string(STRIP "${suite}" suite)
  math(EXPR count "${count} + 1")
  execute_process(COMMAND ${WINE} ${PROGRAM} --gtest_filter=${suite}* --gtest_brief=1
                  OUTPUT_FILE ${output_file} ERROR_FILE ${output_file}.err RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    list(APPEND failed ${suite})
    file(READ ${output_file} output)
    file(READ ${output_file}.err errors)
    message("${output}${errors}")
  endif()
endforeach()
if(count EQUAL 0)
  stop_and_fail("${PROGRAM} listed no tests")
endif()
if(failed)
  stop_and_fail("Failed suites: ${failed}")
endif()
stop_server()
file(REMOVE ${output_file} ${output_file}.err)
message("All ${count} suites passed under Wine")
