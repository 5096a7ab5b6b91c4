# Unpacks dist/grimvale-windows.zip and plays it under Wine as a player would: from the main menu,
# the digit key 1 starts level 1, the space bar joins and plays it to the finish (level 1's replay,
# moved past the loading screen). The progress must land in the all-users data folder and be read
# back by the next start.
#   cmake -DZIP=... -DREPLAY=<tests/replays/001.replay> -DWORK=<folder> -DWINE=... -DXVFB_RUN=...
#         -DWINEPREFIX=... -P RunWindowsPackage.cmake
if(NOT EXISTS ${ZIP})
  message(FATAL_ERROR "${ZIP} is missing: run make windows first")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(ARCHIVE_EXTRACT INPUT ${ZIP} DESTINATION ${WORK})
set(game ${WORK}/Grimvale)
if(NOT EXISTS ${game}/grimvale.exe OR NOT EXISTS ${game}/Resources/level_list.json
   OR NOT EXISTS ${game}/Resources/world_list.json)
  message(FATAL_ERROR "the zip does not hold Grimvale/grimvale.exe and its Resources")
endif()

set(ENV{WINEPREFIX} ${WINEPREFIX})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "winealsa.drv=d") # no sound card here; waveOut stays silent
set(save_folder ${WINEPREFIX}/drive_c/ProgramData/tallowick/Grimvale)
file(REMOVE_RECURSE ${save_folder})

# Wine sees / as drive Z:.
function(windows_path path out)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()

function(run_package)
  windows_path(${WORK}/report.json report_path)
  file(REMOVE ${WORK}/report.json)
  execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1024x768x24" ${WINE} grimvale.exe --headless
                          --fixed-step --seed 1 --report ${report_path} ${ARGN}
                  WORKING_DIRECTORY ${game} RESULT_VARIABLE status
                  OUTPUT_FILE ${WORK}/output.txt ERROR_FILE ${WORK}/errors.txt)
  file(READ ${WORK}/errors.txt errors)
  if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/report.json)
    message(FATAL_ERROR "grimvale.exe ${ARGN} exited with ${status}\n${errors}")
  endif()
  file(READ ${WORK}/report.json text)
  set(report "${text}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/ReportChecks.cmake)

# The level takes input once the loading screen is over: every replay frame moves 300 on.
file(STRINGS ${REPLAY} replay_lines REGEX "^[0-9]")
set(keys "5 key-down KEY_1\n6 key-up KEY_1\n")
foreach(line ${replay_lines})
  string(REGEX MATCH "^([0-9]+) (.*)$" matched "${line}")
  math(EXPR frame "${CMAKE_MATCH_1} + 300")
  string(APPEND keys "${frame} ${CMAKE_MATCH_2}\n")
endforeach()
file(WRITE ${WORK}/level1.replay "${keys}")

windows_path(${WORK}/level1.replay replay_path)
run_package(--frames 1500 --replay ${replay_path})
expect_value(GameScene scene)
expect_value(1 level id)
expect_value(ON level finished)
expect_value(0 level deaths)
expect_value(1 maxLevel)
if(NOT EXISTS ${save_folder}/save.dat)
  message(FATAL_ERROR "no save.dat in ${save_folder}")
endif()

run_package(--frames 5)
expect_value(MainMenu scene)
expect_value(1 maxLevel)
message("The packed game played level 1 from the main menu and kept the progress")
