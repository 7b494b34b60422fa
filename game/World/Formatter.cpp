/*
 * Builds marked-up number texts in two steps: the value and three flags choose a colour switch,
 * then the sign, the text and the switch back to the default colour are joined around it. The
 * resource forms turn the value into text first and pass both on, and the caption forms put a
 * finished number into a language text behind a line break. No state is kept between calls.
 */
#include "game/World/Formatter.h"

#include <boost/format.hpp>

#include "engine/Core/Formatter.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"

namespace tarsune::world {

const std::string Formatter::RED = "<style color='Red'/>";
const std::string Formatter::GREEN = "<style color='Green'/>";
const std::string Formatter::DEFAULT = "<style color='Default'/>";
const std::string Formatter::LINE_BREAK = "<br/>";

namespace {

// The colour switch of a value that is positive, zero or negative.
const std::string* chooseColor(bool positive, bool negative, bool good, bool bad, bool reversed) {
    if (!reversed) {
        // Zero shares the branch of a rise here, but that of a fall when reversed. So 0 with only
        // the first flag on is green, and uncoloured once the sense is reversed.
        if (!negative) {
            return good ? &Formatter::GREEN : nullptr;
        }
        return bad ? &Formatter::RED : nullptr;
    }
    if (positive) {
        return good ? &Formatter::RED : nullptr;
    }
    return bad ? &Formatter::GREEN : nullptr;
}

std::string compose(const std::string* color, const std::string& text) {
    std::string result = color != nullptr ? *color : std::string();
    // The emptiness test must come first, as it guards the look at the first character; an empty
    // text yields a lone "+".
    if (text.empty() || text[0] != '-') {
        result += "+";
    }
    result += text;
    if (color != nullptr) {
        result += Formatter::DEFAULT;
    }
    return result;
}

// The caption as a positional pattern with the one argument. A caption that
// is no valid pattern (a language text with a stray "%") is shown as it is.
std::string fillCaption(const std::string& caption, const std::string& argument) {
    try {
        return (orvek::core::Formatter(caption) % argument).str();
    } catch (const boost::io::format_error& error) {
        ORVEK_WARNING("Caption \"" + caption + "\" is no valid pattern: " + error.what());
        return caption;
    }
}

} // namespace

std::string Formatter::formatStock(int value) {
    const std::string text = orvek::core::toString(value);
    return value < 0 ? RED + text + DEFAULT : text;
}

std::string Formatter::formatNumber(double value, const std::string& text, bool good, bool bad, bool reversed) {
    return compose(chooseColor(value > 0.0, value < 0.0, good, bad, reversed), text);
}

std::string Formatter::formatNumber(int value, const std::string& text, bool good, bool bad, bool reversed) {
    return compose(chooseColor(value > 0, value < 0, good, bad, reversed), text);
}

std::string Formatter::formatNumber(unsigned int value, const std::string& text, bool good, bool bad,
                                    bool reversed) {
    // An unsigned value can't fall, so red appears only for a value above 0 with the first and
    // third flags on.
    return compose(chooseColor(value > 0, false, good, bad, reversed), text);
}

std::string Formatter::formatResource(unsigned int value, bool good, bool bad, bool reversed) {
    return formatNumber(value, orvek::core::toString(value), good, bad, reversed);
}

std::string Formatter::formatResource(int value, bool good, bool bad, bool reversed) {
    return formatNumber(value, orvek::core::toString(value), good, bad, reversed);
}

std::string Formatter::formatResource(double value, bool good, bool bad, bool reversed) {
    // Only the text is rounded: -0.04 becomes "-0.0" and still counts as a fall for the colour.
    return formatNumber(value, orvek::core::Formatter::formatDecimal(value, 1, false), good, bad, reversed);
}

std::string Formatter::formatAttribute(double value) {
    // With all flags off no colour is ever chosen, so 0.25 gives just "+0.25".
    return formatNumber(value, orvek::core::toString(value), false, false, false);
}

std::string Formatter::formatDecimal(double value, const std::string& caption) {
    return LINE_BREAK + fillCaption(caption, orvek::core::Formatter::formatDecimal(value, 1, false));
}

std::string Formatter::formatResourceCaption(double value, const std::string& caption, bool showZero, bool good,
                                             bool bad, bool reversed) {
    // The comparison is exact and runs before rounding, so 0.04 still gets a line, reading "+0.0".
    if (!showZero && value == 0.0) {
        return std::string();
    }
    return LINE_BREAK + fillCaption(caption, formatResource(value, good, bad, reversed));
}

} // namespace tarsune::world
