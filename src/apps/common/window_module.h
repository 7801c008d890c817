// The window host as a module loaded at run time: the programs that may open a window load it
// the first time they do, so that a run without a window loads none of its libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/host/window_options.h"

namespace apps {

// Opens the window through the module beside the program (the build) or in the installation's
// library folder. Null, with the reason in error, when the module cannot be loaded or no window
// can be opened.
std::unique_ptr<host::Host> OpenWindowFromModule(const host::WindowOptions& options,
                                                 std::string& error);

}  // namespace apps
