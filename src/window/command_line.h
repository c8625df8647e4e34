#pragma once

namespace niteiru {

// Whether the arguments ask for the command line for scripts (--scores,
// --search, their settings, --help, --version) rather than the window.
[[nodiscard]] bool asksForCommandLine(int argc, char** argv);

// The command line for scripts, with no display: prints the score table or
// the search's best offsets of the built-in picture or of the picture file
// named, the help or the version on standard output and returns 0; a bad
// argument is named on standard error with status 2, and a picture file that
// cannot be read with status 1, nothing having been printed on standard
// output.
[[nodiscard]] int runCommandLine(int argc, char** argv);

} // namespace niteiru
