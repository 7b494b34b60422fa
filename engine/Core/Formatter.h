#pragma once

#include <boost/format.hpp>
#include <string>

namespace orvek::core {

// A format text with positional placeholders ("%1%", "%2%", ...) filled by
// feeding values with %. Feeding more values than the text uses is no error.
class Formatter : public boost::format {
public:
    explicit Formatter(const std::string& format);

    // Fixed-point text with `decimals` digits; `trim` drops trailing zeros and the point.
    static std::string formatDecimal(double value, unsigned int decimals, bool trim);
    // A byte count in decimal units: "999 B", "1.5 kB", "10 MB", "4.3 GB".
    static std::string formatSize(unsigned int bytes);
    // A duration as minutes, hours or days.
    static std::string formatTime(unsigned int seconds);
};

} // namespace orvek::core
