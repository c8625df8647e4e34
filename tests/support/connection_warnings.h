#pragma once

// A handler name in the layout that names nothing leaves its control unbound
// and says so only in a warning. These make such a warning fail instead.

namespace niteiru::drive {

// From now to the end of the test function in progress, a warning about a
// connection that cannot be made fails it. Does nothing outside a test function.
void failTestOnConnectionWarnings();

// From now on, outside a test run, a warning about a connection that cannot be
// made ends the program (during a test run, Qt Test takes the warnings over).
void abortOnConnectionWarnings();

} // namespace niteiru::drive
