cmake_minimum_required(VERSION 3.20)
# Compiles a one-line file that includes HEADER with the include roots a library is built with.
# EXPECT "found": the header is the library's own or a lower layer's, and must compile.
# EXPECT "missing": the header belongs to a higher layer (or a host backend) and must not even
# be found (either compiler's wording of that).
string(REPLACE "|" ";" roots "${ROOTS}")
set(flags)
foreach(root IN LISTS roots)
  list(APPEND flags "-I${root}")
endforeach()
string(MAKE_C_IDENTIFIER "${LIBRARY}_${HEADER}" probe)
file(WRITE "${WORKDIR}/${probe}.cpp" "#include \"${HEADER}\"\n")
execute_process(
  COMMAND "${COMPILER}" -std=c++20 -fsyntax-only ${flags} "${WORKDIR}/${probe}.cpp"
  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
if(EXPECT STREQUAL "found")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} cannot include ${HEADER}:\n${errors}")
  endif()
elseif(status EQUAL 0)
  message(FATAL_ERROR "${LIBRARY} includes ${HEADER}, a header of a layer above it")
elseif(NOT errors MATCHES "No such file|file not found")
  message(FATAL_ERROR "${HEADER} failed for another reason than not being found:\n${errors}")
endif()
