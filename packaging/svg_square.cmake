# Makes the page of a drawn SVG show only the square of SIZE units at (X, Y): the scalable icon.
#   cmake -DIN=... -DOUT=... -DX=... -DY=... -DSIZE=... -P svg_square.cmake
file(READ ${IN} svg)
string(REGEX REPLACE "width=\"[0-9.]+pt\" height=\"[0-9.]+pt\" viewBox=\"[0-9. ]+\""
  "width=\"${SIZE}\" height=\"${SIZE}\" viewBox=\"${X} ${Y} ${SIZE} ${SIZE}\"" square "${svg}")
if(square STREQUAL svg)
  message(FATAL_ERROR "${IN} has no page size to change")
endif()
file(WRITE ${OUT} "${square}")
