# Writes OUTPUT, a ctest file with one test per suite of the GoogleTest PROGRAM, labelled LABEL.
#   cmake -DPROGRAM=... -DLABEL=... -DOUTPUT=... -DWORKING_DIRECTORY=... -P ListSuites.cmake
execute_process(COMMAND ${PROGRAM} --gtest_list_tests OUTPUT_VARIABLE listing RESULT_VARIABLE listed
                TIMEOUT 60)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} did not list its tests (${listed})")
endif()
string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_/]+\\." suites "${listing}")
set(content "")
foreach(suite ${suites})
  string(STRIP "${suite}" suite)
  string(APPEND content "add_test([=[${suite}*]=] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}*]==])\n"
                        "set_tests_properties([=[${suite}*]=] PROPERTIES LABELS ${LABEL} "
                        "WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==])\n")
endforeach()
file(WRITE ${OUTPUT} "${content}")
