#include "engine/Core/Exception.h"

namespace orvek::core {

Exception::Exception(const std::string& text) : std::runtime_error(text) {}

Exception::~Exception() = default;

std::string Exception::fileName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') {
            name = p + 1;
        }
    }
    return name;
}

std::string Exception::compose(const char* file, int line, const char* function, const std::string& message) {
    std::string text = fileName(file);
    text += ':';
    text += std::to_string(line);
    text += ": ";
    text += function;
    text += ": Error: ";
    text += message;
    return text;
}

} // namespace orvek::core
