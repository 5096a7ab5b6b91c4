# The menus and a two-runner level played through the real program (RunGameFlow.cmake).
foreach(check start menu-clicks locked-level-key escape two-runners progress no-sound-banks)
  add_test(NAME e2e_flow_${check}
           COMMAND ${CMAKE_COMMAND} -DGRIMVALE=$<TARGET_FILE:grimvale> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/flow/${check}
                   -DDATA=${CMAKE_SOURCE_DIR}/tests/data -DREPLAYS=${CMAKE_SOURCE_DIR}/tests/replays
                   -DCHECK=${check} -P ${CMAKE_CURRENT_SOURCE_DIR}/RunGameFlow.cmake
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_flow_${check} PROPERTIES LABELS e2e TIMEOUT 300)
endforeach()
