#include "engine/Core/ErrorInterpreter.h"

#include <cerrno>
#include <cstring>

namespace orvek::core {

namespace {

const char* const NO_MESSAGE = "Could not get error message.";

// strerror_r comes in two flavours; both end up here.
[[maybe_unused]] const char* messageOf(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }
[[maybe_unused]] const char* messageOf(const char* result, const char*) { return result; }

} // namespace

std::string ErrorInterpreter::getSystemError(unsigned int code) {
    char buffer[BUFFER_SIZE] = {};
    const char* text = messageOf(strerror_r(static_cast<int>(code), buffer, sizeof(buffer)), buffer);
    // An unknown code has only the generic "Unknown error N" text.
    if (text == nullptr || *text == '\0' || std::strncmp(text, "Unknown error", 13) == 0) {
        return NO_MESSAGE;
    }
    return text;
}

std::string ErrorInterpreter::getLastSystemError() {
    const int code = errno;
    return getSystemError(static_cast<unsigned int>(code));
}

} // namespace orvek::core
