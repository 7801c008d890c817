// Printing a picture file on a raster printer: the picture is read from its file (not from the
// screen) and sent through the printer port as the current raster driver describes it.
//
// Pin printers (device types 1 to 4) get the picture in bands of 8 or 24 dots, one byte or three
// per dot column, each band line sent twice with the driver's sequence between the passes; the
// colour types 3 and 4 send one line per ribbon colour, picked through the driver's colour
// mixing table. Page printers (types 5 and 6) get one row of packed dots at a time, with the
// numbers in decimal text (type 5) or as binary words (type 6). Blank band lines are not sent.
//
// The job checks the driver's values first (message 41 for a driver that is not a raster one,
// 54 for a value out of range) and sends nothing before they pass. Esc between bands or rows
// ends the printing; the driver's initialisation sequence is then sent once more, as at every
// end of a picture that was started.
#pragma once

#include <cstdint>
#include <string>

namespace output {

// The picture item's print: asks whether to start, prints directory "\" name with the current
// raster driver and the print settings, showing the progress in a window that the user closes.
void PrintPicture(const std::string& directory, const std::string& name);

// The job itself, without the question before it and without the progress window (a batch
// run). result 0 when the whole picture was sent, -1 after Esc, otherwise the number of the
// message shown. An empty picture (width or height 0) sends nothing and gives 0.
void RunPrintJob(const std::string& directory, const std::string& name, bool showProgress,
                 int16_t& result);

}  // namespace output
