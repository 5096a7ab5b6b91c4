# Runs a generator again into a scratch folder and compares every file it makes byte for byte
# with what the build made: generated assets must come out the same on every run (fixed seeds,
# no clocks, no unordered walks).
#   cmake -DPROGRAM=<generator> [-DOUT_FLAG=--out] -DEXPECTED=<folder> -DSCRATCH=<folder> -P SameTwice.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${PROGRAM} ${OUT_FLAG} ${SCRATCH} RESULT_VARIABLE result OUTPUT_QUIET)
get_filename_component(program_name ${PROGRAM} NAME)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${program_name} failed: ${result}")
endif()
file(GLOB made RELATIVE ${SCRATCH} ${SCRATCH}/*)
list(LENGTH made count)
if(count EQUAL 0)
  message(FATAL_ERROR "${program_name} made nothing")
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
