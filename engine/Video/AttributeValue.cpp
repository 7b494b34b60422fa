/*
 * Turns text into booleans and numbers in two layers: the read functions trim blanks, check the
 * characters themselves and give an empty optional on failure, while the require functions call
 * them and throw instead. Both integer readers take off the sign first and share one digit loop,
 * which is told the largest magnitude allowed. The float reader checks the whole grammar by hand
 * and leaves only the conversion to the C library.
 */
#include "engine/Video/AttributeValue.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/Core/Exception.h"

namespace orvek::video {

namespace {

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view text) {
    const char* const blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " 42 " the first non-blank is at 1 and the last at 2, which gives a length of 2 - 1 + 1
    // = 2.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Digits with the sign already taken off; nothing past the limit.
std::optional<std::uint64_t> readDigits(std::string_view digits, std::uint64_t limit) {
    // Blank text and a lone sign both end up here; without this check they would read as 0.
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so a long input stops before the 64-bit value can wrap around.
        // Leading zeros don't count against the limit.
        if (value > limit) {
            return std::nullopt;
        }
    }
    return value;
}

// Never returns, which lets the require functions dereference their optional right after the
// check.
[[noreturn]] void refuse(std::string_view text, const char* kind) {
    ORVEK_THROW("\"" + std::string(text) + "\" is not " + kind + ".");
}

} // namespace

std::optional<bool> AttributeValue::readBool(std::string_view text) {
    const std::string_view value = trimmed(text);
    if (value == "true" || value == "1") {
        return true;
    }
    if (value == "false" || value == "0") {
        return false;
    }
    return std::nullopt;
}

std::optional<int> AttributeValue::readInt(std::string_view text) {
    std::string_view value = trimmed(text);
    const bool negative = !value.empty() && value.front() == '-';
    if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
        value.remove_prefix(1);
    }
    // The negative side reaches one further: with a 32-bit int, 2147483648 is accepted only behind
    // a minus.
    const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<int>::max()) + 1
                                         : std::uint64_t(std::numeric_limits<int>::max());
    const std::optional<std::uint64_t> magnitude = readDigits(value, limit);
    if (!magnitude) {
        return std::nullopt;
    }
    // Negated in 64 bits, because the magnitude of the smallest int does not fit an int.
    return negative ? static_cast<int>(-static_cast<std::int64_t>(*magnitude)) : static_cast<int>(*magnitude);
}

std::optional<unsigned int> AttributeValue::readUnsigned(std::string_view text) {
    std::string_view value = trimmed(text);
    if (!value.empty() && value.front() == '+') {
        value.remove_prefix(1);
    }
    // A minus is still in front of the digits here, so "-5" fails on its first character.
    const std::optional<std::uint64_t> number = readDigits(value, std::numeric_limits<unsigned int>::max());
    if (!number) {
        return std::nullopt;
    }
    return static_cast<unsigned int>(*number);
}

std::optional<float> AttributeValue::readFloat(std::string_view text) {
    // Copied because strtof needs a terminating null, which a string_view does not promise.
    const std::string value(trimmed(text));
    std::size_t i = 0;
    const auto digitsAt = [&value](std::size_t& at) {
        const std::size_t start = at;
        while (at < value.size() && value[at] >= '0' && value[at] <= '9') {
            ++at;
        }
        return at - start;
    };
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
        ++i;
    }
    std::size_t mantissa = digitsAt(i);
    if (i < value.size() && value[i] == '.') {
        ++i;
        mantissa += digitsAt(i);
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass but "." does
    // not.
    bool valid = mantissa > 0;
    if (valid && i < value.size() && (value[i] == 'e' || value[i] == 'E')) {
        ++i;
        if (i < value.size() && (value[i] == '+' || value[i] == '-')) {
            ++i;
        }
        valid = digitsAt(i) > 0;
    }
    // Text left over is refused: "1.5px" stops at 3 of 5 characters. This also keeps out "inf",
    // "nan" and "0x10", which strtof would accept.
    if (!valid || i != value.size()) {
        return std::nullopt;
    }
    const float number = std::strtof(value.c_str(), nullptr);
    // "1e50" is well formed but too large for a float, and strtof returns infinity for it.
    if (!std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

bool AttributeValue::requireBool(std::string_view text) {
    const std::optional<bool> value = readBool(text);
    if (!value) {
        refuse(text, "a boolean");
    }
    return *value;
}

int AttributeValue::requireInt(std::string_view text) {
    const std::optional<int> value = readInt(text);
    if (!value) {
        refuse(text, "an integer");
    }
    return *value;
}

unsigned int AttributeValue::requireUnsigned(std::string_view text) {
    const std::optional<unsigned int> value = readUnsigned(text);
    if (!value) {
        refuse(text, "an unsigned integer");
    }
    return *value;
}

float AttributeValue::requireFloat(std::string_view text) {
    const std::optional<float> value = readFloat(text);
    if (!value) {
        refuse(text, "a decimal number");
    }
    return *value;
}

} // namespace orvek::video
