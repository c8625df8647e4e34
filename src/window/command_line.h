#pragma once

#include "program_arguments.h"

namespace niteiru {

// The command line for scripts, with no display, for arguments that ask for
// anything but the window: prints the help, the version, the score table,
// the search's best offsets, the matches or the sweep of a disturbance, of
// the built-in picture or of the picture file named, on standard output and
// returns 0. A picture file that cannot be read,
// or output that cannot be written, is said on standard error with status 1;
// nothing is printed on standard output but the whole listing.
[[nodiscard]] int runCommandLine(int argc, char** argv, const ProgramArguments& arguments);

} // namespace niteiru
