#include "engine/Core/Validator.h"

#include <stdexcept>

#include "engine/Core/RegEx.h"

namespace orvek::core {

void Validator::set(const std::string& name, const boost::regex& pattern) {
    patterns[name] = pattern;
}

bool Validator::remove(const std::string& name) {
    return patterns.erase(name) > 0;
}

bool Validator::isValid(const std::string& name, const std::string& value) const {
    const auto found = patterns.find(name);
    if (found == patterns.end()) {
        return false;
    }
    // A settings file cannot hold a NUL character, not even as a character
    // reference, so such a value could be read but never written back.
    if (value.find('\0') != std::string::npos) {
        return false;
    }
    if (found->second.empty()) {
        return true;
    }
    try {
        return RegEx::match(value, found->second);
    } catch (const std::runtime_error&) {
        // The matcher gives up on values too complex for the pattern; such a
        // value is rejected like any other that does not match.
        return false;
    }
}

std::set<std::string> Validator::getNames() const {
    std::set<std::string> names;
    for (const auto& entry : patterns) {
        names.insert(names.end(), entry.first);
    }
    return names;
}

} // namespace orvek::core
