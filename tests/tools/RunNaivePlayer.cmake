# Plays a level with replayfind's naive player and compares what it did with the committed replay,
# byte for byte: the replay is proved to be the naive player's, not a search's find.
# -DREPLAYFIND=<program> -DDIR=<build folder> -DLEVEL=<001.lvl> -DEXPECTED=<replay> -DOUT=<file>
file(REMOVE ${OUT})
execute_process(COMMAND ${REPLAYFIND} ${LEVEL} --naive --dir ${DIR} --out ${OUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the naive player did not finish ${LEVEL} (exit status ${result})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${EXPECTED} RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "the naive player's replay ${OUT} differs from ${EXPECTED}; "
                      "if the level changed on purpose: replayfind ${LEVEL} --naive --out ${EXPECTED}")
endif()
