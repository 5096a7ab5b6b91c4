# The game's flow through the real program, headless: menus by clicks and keys, and a two-runner
# level replay that dies, restarts, reaches the checkpoint and the finish.
#   cmake -DGRIMVALE=<program> -DWORK=<folder> -DDATA=<tests/data> -DREPLAYS=<tests/replays>
#         -DCHECK=<start|menu-clicks|locked-level-key|escape|two-runners|progress|no-sound-banks> -P RunGameFlow.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Runs the game on a fresh save folder and reads its report into `report`.
function(run_game)
  execute_process(COMMAND ${GRIMVALE} --headless --fixed-step --seed 1 --save-dir ${WORK}/save
                          --report ${WORK}/report.json ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "grimvale ${ARGN} exited with ${status}\n${output}${errors}")
  endif()
  file(READ ${WORK}/report.json text)
  set(report "${text}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/ReportChecks.cmake)

# Window pixels of a design position (1024 x 768 shown whole in the 800 x 600 window).
function(window_point x y out)
  math(EXPR px "400 + (${x}) * 800 / 1024")
  math(EXPR py "300 - (${y}) * 800 / 1024")
  set(${out} "${px} ${py}" PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "start")
  run_game(--frames 5)
  expect_value(MainMenu scene)
  expect_null(level)
  expect_value(0 maxLevel)

elseif(CHECK STREQUAL "menu-clicks")
  window_point(0 -324 play)
  window_point(-300 200 level1)
  file(WRITE ${WORK}/clicks.replay
       "5 mouse-move ${play}\n6 mouse-down LEFT ${play}\n7 mouse-up LEFT ${play}\n"
       "15 mouse-move ${level1}\n16 mouse-down LEFT ${level1}\n17 mouse-up LEFT ${level1}\n"
       "20 screenshot ${WORK}/loading.png\n140 quit\n")
  run_game(--frames 400 --replay ${WORK}/clicks.replay)
  expect_value(GameScene scene)
  expect_value(1 level id)
  expect_value(001.lvl level file)

elseif(CHECK STREQUAL "locked-level-key" OR CHECK STREQUAL "escape")
  # Level 7 is locked in the level menu, but its digit key starts it through the loading screen.
  set(keys "5 key-down KEY_7\n6 key-up KEY_7\n60 screenshot ${WORK}/loading.png\n")
  if(CHECK STREQUAL "escape")
    string(APPEND keys "130 key-down ESCAPE\n131 key-up ESCAPE\n135 quit\n")
  else()
    string(APPEND keys "130 quit\n")
  endif()
  file(WRITE ${WORK}/keys.replay "${keys}")
  run_game(--frames 400 --replay ${WORK}/keys.replay)
  if(CHECK STREQUAL "escape")
    expect_value(LevelMenu scene)
    expect_null(level)
  else()
    expect_value(GameScene scene)
    expect_value(7 level id)
    expect_value(007.lvl level file)
  endif()

elseif(CHECK STREQUAL "two-runners")
  run_game(-test ${DATA}/scenes/flow.lvl --frames 600 --replay ${REPLAYS}/flow.replay --screenshot ${WORK}/end.png)
  expect_value(GameScene scene)
  expect_value(0 level id)
  expect_value(ON level finished)
  expect_value(2 level deaths)
  expect_value(2400.0 level checkPoint x)
  expect_value(0 level players 0 index)
  expect_value(1 level players 1 index)
  expect_value(ROCK level players 0 state)
  foreach(player 0 1)
    expect_value(ON level players ${player} alive)
    expect_value(1 level players ${player} deaths)
  endforeach()
  # A level started with -test is level 0: finishing it is no progress and writes no save.
  expect_value(0 maxLevel)
  if(EXISTS ${WORK}/save/save.dat)
    message(FATAL_ERROR "finishing the -test level wrote a save file")
  endif()

elseif(CHECK STREQUAL "progress")
  # Level 1 started from the main menu by its key is played with its committed replay, moved on by
  # the frames the loading screen takes (the key in frame 5, the game scene's first step in frame
  # 115 instead of 1). Finishing it is progress: saved, and read again by the next start.
  set(shifted "5 key-down KEY_1\n6 key-up KEY_1\n")
  file(STRINGS ${REPLAYS}/001.replay lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    if(line MATCHES "^[ \t]*([0-9]+)[ \t]+(.*)$")
      math(EXPR frame "${CMAKE_MATCH_1} + 114")
      string(APPEND shifted "${frame} ${CMAKE_MATCH_2}\n")
    endif()
  endforeach()
  file(WRITE ${WORK}/level1.replay "${shifted}")
  # No pictures are needed here: the base renderer keeps the long run short.
  run_game(--renderer empty --frames 3000 --replay ${WORK}/level1.replay)
  expect_value(1 level id)
  expect_value(ON level finished)
  expect_value(1 maxLevel)
  file(READ ${WORK}/save/save.dat bytes HEX)
  if(NOT bytes STREQUAL "0100000001000000")
    message(FATAL_ERROR "save.dat holds ${bytes}, expected 0100000001000000")
  endif()
  run_game(--frames 3)
  expect_value(MainMenu scene)
  expect_value(1 maxLevel)

elseif(CHECK STREQUAL "no-sound-banks")
  # A copy of the game beside all its resources but the sound banks: runners cannot be made
  # (their sounds are missing), so a press is logged and dropped and the game goes on.
  get_filename_component(build ${GRIMVALE} DIRECTORY)
  file(MAKE_DIRECTORY ${WORK}/game/Resources)
  file(COPY ${GRIMVALE} DESTINATION ${WORK}/game)
  file(GLOB resources ${build}/Resources/*)
  foreach(resource IN LISTS resources)
    get_filename_component(name ${resource} NAME)
    if(NOT name MATCHES "\\.bank$")
      file(CREATE_LINK ${resource} ${WORK}/game/Resources/${name} SYMBOLIC)
    endif()
  endforeach()
  file(WRITE ${WORK}/press.replay "10 key-down SPACE\n11 key-up SPACE\n20 key-down A\n40 quit\n")
  get_filename_component(program ${GRIMVALE} NAME)
  execute_process(COMMAND ${WORK}/game/${program} --headless --renderer empty --fixed-step -test ${DATA}/scenes/flow.lvl
                          --replay ${WORK}/press.replay --report ${WORK}/report.json --save-dir ${WORK}/save
                  WORKING_DIRECTORY ${WORK}/game RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "grimvale without sound banks exited with ${status}\n${errors}")
  endif()
  if(NOT errors MATCHES "Failed to create a player")
    message(FATAL_ERROR "the dropped runner was not logged:\n${errors}")
  endif()
  file(READ ${WORK}/report.json report)
  expect_value(40 frames)
  string(JSON players LENGTH "${report}" level players)
  if(NOT players EQUAL 0)
    message(FATAL_ERROR "a runner was made without its sounds\n${report}")
  endif()

else()
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()
