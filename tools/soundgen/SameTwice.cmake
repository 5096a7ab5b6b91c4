# Synthesizes everything again into a scratch folder and compares it byte for byte with what the
# build made: the sounds must come out the same on every run (fixed seeds, no clocks).
#   cmake -DSOUNDGEN=... -DEXPECTED=... -DSCRATCH=... -P SameTwice.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${SOUNDGEN} ${SCRATCH} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "soundgen failed: ${result}")
endif()
file(GLOB made RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(LENGTH made count)
if(count EQUAL 0)
  message(FATAL_ERROR "soundgen made nothing")
endif()
foreach(name ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${EXPECTED}/${name}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs between two runs")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "${count} files identical")
