#pragma once

#include <stdexcept>
#include <string>

namespace orvek::core {

// The one exception type of the engine and the game. The thrower composes the
// whole text: "file:line: signature: Error: message" (see ORVEK_THROW).
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& text);
    ~Exception() override;

    // The standard text of a throw site: the last component of the source path,
    // ":", the line, ": ", the function signature, ": Error: " and the message.
    static std::string compose(const char* file, int line, const char* function, const std::string& message);

    // The text without the throw sites' prefixes ("file:line: signature:
    // Error: "), also those of nested throws: the messages alone, as a
    // person is shown them.
    static std::string messageOf(const std::string& text);

    // The last component of a source path (everything after the last '/' or '\').
    static std::string fileName(const char* path);
};

} // namespace orvek::core

// Throws an orvek::core::Exception located at the calling source line.
#define ORVEK_THROW(message) \
    throw ::orvek::core::Exception(::orvek::core::Exception::compose(__FILE__, __LINE__, __PRETTY_FUNCTION__, (message)))
