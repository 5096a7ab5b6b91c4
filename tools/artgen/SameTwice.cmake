# Paints everything again into a scratch folder and compares it byte for byte with what the build painted:
# the pictures must come out the same on every run (fixed seeds, no clocks, no unordered walks).
#   cmake -DARTGEN=... -DRESOURCES=... -DSCRATCH=... -P SameTwice.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${ARTGEN} --out ${SCRATCH} RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "artgen failed: ${result}")
endif()
file(GLOB painted RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(LENGTH painted count)
if(count EQUAL 0)
  message(FATAL_ERROR "artgen painted nothing")
endif()
foreach(name ${painted})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${RESOURCES}/${name}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs between two runs")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "${count} files identical")
