#pragma once
// The engine's one error family. Every error the engine or the game throws on purpose derives from Error, so
// that the frame loop can log it as one line (type and message) and go on.
#include <exception>
#include <stdexcept>
#include <string>

namespace engine {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
    virtual const char* TypeName() const noexcept { return "Error"; }
};

// A handle that is empty or whose target has been destroyed was dereferenced.
class MissingReferenceError : public Error {
public:
    using Error::Error;
    const char* TypeName() const noexcept override { return "MissingReferenceError"; }
};

// A call was given a value it cannot work with (a negative wait, a bad path, an unknown name).
class ArgumentError : public Error {
public:
    using Error::Error;
    const char* TypeName() const noexcept override { return "ArgumentError"; }
};

// A call was made at a moment when it cannot be honoured.
class InvalidOperationError : public Error {
public:
    using Error::Error;
    const char* TypeName() const noexcept override { return "InvalidOperationError"; }
};

// A file or folder operation failed; the message names the path and the system's reason.
class IoError : public Error {
public:
    using Error::Error;
    const char* TypeName() const noexcept override { return "IoError"; }
};

// One line for the error log: "<type>: <message>".
std::string DescribeError(const std::exception_ptr& error);

} // namespace engine
