#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvek::video {

// The one reader of the numbers and booleans that materials, text styles and
// markup attributes hold. Blanks before and after a value are allowed; the
// rest must read as the type in full:
// - a boolean is "true", "false", "1" or "0";
// - an integer is decimal digits with an optional sign, within 32 bits;
// - an unsigned integer is decimal digits with an optional '+', within 32
//   bits, so a negative number is no unsigned integer (never one wrapped
//   around modulo 2^32);
// - a decimal number has digits with an optional fraction and exponent and an
//   optional sign, and is finite as a float.
// The read forms give nothing for any other text; the require forms throw an
// orvek::core::Exception that quotes the text.
class AttributeValue {
public:
    AttributeValue() = delete;

    static std::optional<bool> readBool(std::string_view text);
    static std::optional<int> readInt(std::string_view text);
    static std::optional<unsigned int> readUnsigned(std::string_view text);
    static std::optional<float> readFloat(std::string_view text);

    static bool requireBool(std::string_view text);
    static int requireInt(std::string_view text);
    static unsigned int requireUnsigned(std::string_view text);
    static float requireFloat(std::string_view text);
};

} // namespace orvek::video
