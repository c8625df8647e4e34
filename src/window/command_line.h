#pragma once

namespace niteiru {

// Whether the arguments ask for the command line for scripts (--scores,
// --help, --version) rather than the window.
[[nodiscard]] bool asksForCommandLine(int argc, char** argv);

// The command line for scripts, with no display: prints the score table of
// the built-in picture, the help or the version on standard output and
// returns 0; a bad argument is named on standard error with status 2,
// nothing having been printed on standard output.
[[nodiscard]] int runCommandLine(int argc, char** argv);

} // namespace niteiru
