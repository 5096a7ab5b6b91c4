# Writes the levels with the level kit into a scratch folder and compares each with the committed
# one, byte for byte.
# -DPYTHON=<python3> -DLEVELS=<levels.py> -DKINDS=<object_kinds.json> -DEXPECTED=<folder> -DSCRATCH=<folder>
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${CMAKE_COMMAND} -E env GRIMVALE_OBJECT_KINDS=${KINDS} ${PYTHON} ${LEVELS} ${SCRATCH}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "levels.py failed (exit status ${result})")
endif()
file(GLOB made RELATIVE ${SCRATCH} ${SCRATCH}/*.lvl)
list(LENGTH made count)
if(count EQUAL 0)
  message(FATAL_ERROR "levels.py wrote no level")
endif()
foreach(name ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${EXPECTED}/${name}
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} from levels.py differs from ${EXPECTED}/${name}; if the level changed on "
                        "purpose, write it again: python3 tools/levelgen/levels.py")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
message(STATUS "${count} levels identical")
