# Fails when a C++ source of the project differs from what clang-format makes of it with the
# project's .clang-format; the message lists the files (clang-format -i FILE mends one).
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${TOP}/src/*.cpp ${TOP}/src/*.h ${TOP}/tests/*.cpp ${TOP}/tests/*.h ${TOP}/bench/*.cpp
  ${TOP}/bench/*.h ${TOP}/packaging/*.cpp ${TOP}/fuzz/*.cpp ${TOP}/fuzz/*.h)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${sources}
  RESULT_VARIABLE status ERROR_VARIABLE complaints)
if(NOT status EQUAL 0)
  string(REGEX MATCHALL "[^\n]*: error: code should be clang-formatted" lines "${complaints}")
  set(files "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error: code should be clang-formatted" "" file "${line}")
    list(APPEND files "${file}")
  endforeach()
  list(REMOVE_DUPLICATES files)
  list(JOIN files "\n  " shown)
  message(FATAL_ERROR "not formatted (clang-format -i FILE):\n  ${shown}")
endif()
