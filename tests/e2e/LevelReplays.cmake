# Every committed level replay (tests/replays/00N.replay, 00N-respawn.replay) runs the real game
# headless on its level; the run report must say the level was finished. The replays are listed
# when CMake runs, so a new replay needs a re-configure to count.
file(GLOB level_replays ${CMAKE_SOURCE_DIR}/tests/replays/[0-9][0-9][0-9].replay
                        ${CMAKE_SOURCE_DIR}/tests/replays/[0-9][0-9][0-9]-respawn.replay)
foreach(replay ${level_replays})
  get_filename_component(name ${replay} NAME_WE)
  string(SUBSTRING ${name} 0 3 level)
  add_test(NAME e2e_level_${name}
           COMMAND ${CMAKE_COMMAND} -DGRIMVALE=$<TARGET_FILE:grimvale> -DLEVEL=${level}.lvl -DREPLAY=${replay}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/levels/${name} -P ${CMAKE_CURRENT_SOURCE_DIR}/RunLevelReplay.cmake
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_level_${name} PROPERTIES LABELS e2e TIMEOUT 300)
endforeach()
