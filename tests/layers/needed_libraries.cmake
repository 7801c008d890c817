cmake_minimum_required(VERSION 3.20)
# Reads the shared libraries PROGRAM asks the loader for (readelf -d) and checks LIBRARY among
# them: EXPECT "absent" fails when it is there, "present" when it is not (which shows the check
# sees it).
execute_process(COMMAND readelf -d "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCH "NEEDED[^\n]*${LIBRARY}[^\n]*" line "${dynamic}")
if(EXPECT STREQUAL "absent" AND line)
  message(FATAL_ERROR "${PROGRAM} loads ${LIBRARY}: ${line}")
elseif(EXPECT STREQUAL "present" AND NOT line)
  message(FATAL_ERROR "${PROGRAM} does not load ${LIBRARY}")
endif()
