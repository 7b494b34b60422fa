/*
 * Turns numbers into short display texts. The size and time methods pick a unit by threshold
 * first, then leave the digits to formatDecimal or toString.
 */
#include "engine/Core/Formatter.h"

#include "engine/Core/LexicalCast.h"

#include <cmath>

namespace orvek::core {

Formatter::Formatter(const std::string& format) : boost::format(format) {
    // Too few values or a malformed format still throw; only surplus values are let pass.
    exceptions(boost::io::all_error_bits ^ boost::io::too_many_args_bit);
}

std::string Formatter::formatDecimal(double value, unsigned int decimals, bool trim) {
    std::string text = (Formatter("%1$." + toString(decimals) + "f") % value).str();
    // Without a point the zeros are significant: 100 with 0 decimals must not become "1".
    if (trim && text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

std::string Formatter::formatSize(unsigned int bytes) {
    const auto x = static_cast<double>(bytes);
    if (x >= 1000000000.0) {
        return formatDecimal(x * 1e-9, x < 10000000000.0 ? 1 : 0, false) + " GB";
    }
    if (x >= 1000000.0) {
        // The unit is picked before rounding, so 9999999 gives "10.0 MB" and 999999 gives "1000
        // kB".
        return formatDecimal(x * 1e-6, x < 10000000.0 ? 1 : 0, false) + " MB";
    }
    if (x >= 1000.0) {
        return formatDecimal(x * 0.001, x < 10000.0 ? 1 : 0, false) + " kB";
    }
    return toString(bytes) + " B";
}

std::string Formatter::formatTime(unsigned int seconds) {
    if (seconds > 86400) {
        return toString(static_cast<double>(seconds) / 86400.0) + " days";
    }
    if (seconds > 3600) {
        return toString(static_cast<double>(seconds) / 3600.0) + " hours";
    }
    if (seconds > 60) {
        // Part minutes round up: 61 seconds give "2 minutes".
        return toString(std::ceil(static_cast<double>(seconds) / 60.0)) + " minutes";
    }
    return "1 minute";
}

} // namespace orvek::core
