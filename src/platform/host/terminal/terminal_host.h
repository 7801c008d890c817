// The terminal host: the 80 x 25 text screen in the terminal the program was started from, for
// the driver editor, which needs nothing else.
//
// The terminal is put into raw mode and onto its alternate screen; each frame writes only the
// cells that changed, in the 16 ANSI colours, with code page 437 characters as their Unicode
// equivalents, and places the terminal's cursor where the text cursor is. Keys arrive as the
// bytes and escape sequences the terminal sends and reach the program as the BIOS would report
// them. A terminal smaller than 80 x 25 shows the top-left part of the screen, and tells the
// program its size, so that the program can say it needs more. The terminal is restored on every
// way out: the program's end, a fatal signal, a suspension (and taken again when the program
// continues). A program that switches to a graphics mode is refused: the terminal cannot show it.
#pragma once

#include <memory>
#include <string>

#include "platform/host/host.h"

namespace host {

struct TerminalOptions {
  std::string soundLog;    // tunes appended one per line; empty for none
  std::string screenshot;  // the visible screen as a PNG when the program ends; empty for none
  bool sound = true;       // off: no bell for a tune
};

// Whether standard input and output are both a terminal.
bool TerminalAvailable();

// Takes over the terminal. Gives null (with the reason in error) when there is none.
std::unique_ptr<Host> OpenTerminalHost(const TerminalOptions& options, std::string& error);

}  // namespace host
