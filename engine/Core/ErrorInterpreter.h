#pragma once

#include <string>

namespace orvek::core {

// Texts of system error codes (errno values), for the messages of failed
// system calls. "Could not get error message." when the system has no text.
class ErrorInterpreter {
public:
    static constexpr unsigned int BUFFER_SIZE = 256;

    static std::string getSystemError(unsigned int code);
    // The text of the calling thread's errno; take it right after the failing call.
    static std::string getLastSystemError();
};

} // namespace orvek::core
