#pragma once

#include <stdexcept>
#include <string>

namespace niteiru {

// Every error the platform raises derives from this; the application's default
// handler shows what() in its error box.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A picture block or bitmap file that cannot be read.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// An operation a bitmap refuses, such as a row outside the bitmap.
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

// A stored layout that names what does not exist, such as a handler the form
// lacks.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A bitmap, palette or drawing surface that cannot be had.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

} // namespace niteiru
