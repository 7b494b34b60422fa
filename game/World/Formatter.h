#pragma once

#include <string>

namespace tarsune::world {

// The short marked-up texts of game numbers that panels, hints and stat
// lists show: stocks, signed changes coloured by whether they are good or
// bad, attribute bonuses and caption lines.
//
// The three flags of the signed forms: the first colours a good value green
// (a rise, or with the third flag a rise is bad and is coloured red), the
// second colours a bad value red (a fall; with the third flag a fall or no
// change is good and is coloured green), the third reverses the sense.
class Formatter {
public:
    Formatter() = delete;

    static const std::string RED;
    static const std::string GREEN;
    static const std::string DEFAULT;
    static const std::string LINE_BREAK;

    // The decimal value; a negative one in red.
    static std::string formatStock(int value);

    // The colour switch chosen by the value and the flags, "+" unless the
    // text begins with "-", the text, and the switch back when coloured. The
    // sign comes from the text, the colour from the value.
    static std::string formatNumber(double value, const std::string& text, bool good, bool bad, bool reversed);
    static std::string formatNumber(int value, const std::string& text, bool good, bool bad, bool reversed);
    static std::string formatNumber(unsigned int value, const std::string& text, bool good, bool bad,
                                    bool reversed);

    // formatNumber with the value's decimal text.
    static std::string formatResource(unsigned int value, bool good, bool bad, bool reversed);
    static std::string formatResource(int value, bool good, bool bad, bool reversed);
    // formatNumber with the value printed with one decimal, as printf rounds.
    static std::string formatResource(double value, bool good, bool bad, bool reversed);

    // The number with its sign ("+" unless it is negative), never coloured;
    // six decimals at most, trailing zeros dropped.
    static std::string formatAttribute(double value);

    // A new line and the caption with %1% replaced by the value with one
    // decimal, trailing zeros kept.
    static std::string formatDecimal(double value, const std::string& caption);
    // A new line and the caption with %1% replaced by formatResource of the
    // value; the empty text for 0 unless showZero is on.
    static std::string formatResourceCaption(double value, const std::string& caption, bool showZero, bool good,
                                             bool bad, bool reversed);
};

} // namespace tarsune::world
