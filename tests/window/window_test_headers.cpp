// The file that the window tests' precompiled headers are made for: nothing
// of its own.
