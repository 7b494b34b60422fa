#include "engine/Core/LexicalCast.h"

#include "engine/Core/Exception.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace orvek::core {

namespace {

template <std::size_t Size, typename T>
std::string print(const char* format, T value) {
    char buffer[Size];
    const int length = std::snprintf(buffer, Size, format, value);
    if (length < 0 || static_cast<std::size_t>(length) >= Size) {
        ORVEK_THROW("");
    }
    return std::string(buffer, static_cast<std::size_t>(length));
}

// Whether the C conversion that stopped at `end` consumed the whole text. A
// NUL inside the text would stop it early and look like the text's end, so the
// stop must be the text's own end.
bool consumedWhole(const std::string& text, const char* end) {
    return end == text.c_str() + text.size();
}

} // namespace

std::string toString(int value) { return print<32>("%d", value); }
std::string toString(unsigned int value) { return print<32>("%u", value); }
std::string toString(long value) { return print<64>("%ld", value); }
std::string toString(unsigned long value) { return print<64>("%lu", value); }
std::string toString(const void* value) { return print<64>("%p", value); }

std::string toString(double value) {
    std::string text = print<64>("%.6f", value);
    while (!text.empty()) {
        if (text.back() == '0') {
            text.pop_back();
            continue;
        }
        if (text.back() == '.') {
            text.pop_back();
        }
        break;
    }
    return text;
}

std::string toString(float value) { return toString(static_cast<double>(value)); }

std::string toHexString(const std::string& text) {
    std::string result;
    for (char c : text) {
        result += print<16>("%x", static_cast<int>(static_cast<signed char>(c)));
    }
    return result;
}

bool toBool(const std::string& text) {
    if (text == "0") {
        return false;
    }
    if (text == "1") {
        return true;
    }
    ORVEK_THROW(text);
}

int toInt(const std::string& text, int base) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, base);
    if (!consumedWhole(text, end)) {
        ORVEK_THROW(text);
    }
    // Clamp as a 32-bit long would, so the wider long changes no result.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

unsigned int toUnsignedInt(const std::string& text, int base) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long converted = std::strtoull(text.c_str(), &end, base);
    if (!consumedWhole(text, end)) {
        ORVEK_THROW(text);
    }
    if (errno == ERANGE) {
        return UINT_MAX;
    }
    // Reduce as the 32-bit conversion does: a magnitude above 2^32 - 1
    // saturates, a negated one wraps modulo 2^32.
    const char* p = text.c_str();
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) {
        ++p;
    }
    const bool negative = *p == '-';
    const unsigned long long magnitude = negative ? 0ULL - converted : converted;
    if (magnitude > UINT_MAX) {
        return UINT_MAX;
    }
    const auto value = static_cast<unsigned int>(magnitude);
    return negative ? 0U - value : value;
}

double toDouble(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (!consumedWhole(text, end)) {
        ORVEK_THROW(text);
    }
    return value;
}

float toFloat(const std::string& text) { return static_cast<float>(toDouble(text)); }

} // namespace orvek::core
