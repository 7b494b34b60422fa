/*
 * Composes the located text of a throw and strips that location again for display. compose and
 * messageOf depend on one format: the ": Error: " marker and the "name:line: " site must change in
 * both together.
 */
#include "engine/Core/Exception.h"

#include <cctype>

namespace orvek::core {

Exception::Exception(const std::string& text) : std::runtime_error(text) {}

Exception::~Exception() = default;

std::string Exception::fileName(const char* path) {
    const char* name = path;
    // A path without a separator is returned whole; one that ends in a separator gives an empty
    // name.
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

namespace {

// Whether a throw site ("name.cpp:12: ") begins at the position, at the
// text's start or behind a blank; its length, else 0.
std::size_t siteAt(const std::string& text, std::size_t at) {
    if (at > 0 && text[at - 1] != ' ') {
        return 0;
    }
    std::size_t i = at;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) != 0 ||
                               text[i] == '_' || text[i] == '.' || text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::string name = text.substr(at, i - at);
    const auto endsWith = [&name](const char* ending) {
        const std::string tail(ending);
        // The strict comparison demands at least one character before the ending, so a bare ".cpp"
        // is no site.
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (!endsWith(".cpp") && !endsWith(".h") && !endsWith(".hpp")) {
        return 0;
    }
    if (i >= text.size() || text[i] != ':') {
        return 0;
    }
    const std::size_t digits = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
    }
    if (i == digits || text.compare(i, 2, ": ") != 0) {
        return 0;
    }
    // Counts from the name to the blank after the line number: "a.cpp:12: " gives 10.
    return i + 2 - at;
}

} // namespace

std::string Exception::messageOf(const std::string& text) {
    static const std::string marker = ": Error: ";
    std::string result = text;
    std::size_t from = 0;
    for (;;) {
        const std::size_t error = result.find(marker, from);
        if (error == std::string::npos) {
            return result;
        }
        // The nearest site before the marker is its prefix's start: a
        // signature holds no site of its own.
        std::size_t start = std::string::npos;
        for (std::size_t at = error; at-- > 0;) {
            const std::size_t length = siteAt(result, at);
            // The whole site must end at or before the marker.
            if (length != 0 && at + length <= error) {
                start = at;
                break;
            }
        }
        // A marker without a site belongs to the message itself; it is kept and the search goes on
        // behind it.
        if (start == std::string::npos) {
            from = error + marker.size();
            continue;
        }
        result.erase(start, error + marker.size() - start);
        // Resuming at the cut finds a nested prefix that has just moved there: "a.cpp:1: f: Error:
        // b.cpp:2: g: Error: x" shrinks to "b.cpp:2: g: Error: x", then to "x".
        from = start;
    }
}

} // namespace orvek::core
