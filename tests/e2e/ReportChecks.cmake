# Checks on a report the game wrote with --report, read into the variable `report`; used by the
# Windows package check.

# expect_value(EXPECTED KEY...): the value at the JSON path is EXPECTED (booleans read ON / OFF).
function(expect_value expected)
  string(JSON actual GET "${report}" ${ARGN})
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "report ${ARGN} is '${actual}', expected '${expected}'\n${report}")
  endif()
endfunction()

# expect_null(KEY...): the value at the JSON path is null.
function(expect_null)
  string(JSON type TYPE "${report}" ${ARGN})
  if(NOT type STREQUAL "NULL")
    message(FATAL_ERROR "report ${ARGN} is not null\n${report}")
  endif()
endfunction()
