#include "engine/Core/RegEx.h"

namespace orvek::core {

// Compiled at program start, in this order; FLOAT copies DOUBLE, which shares
// the compiled expression.
const boost::regex RegEx::BOOL("(0|1)");
// Optional sign, digits, then an optional point with its digits. The digits
// before the point cannot be shared with those after it, so a text that fails
// is given up after one pass instead of trying every split of a run of digits.
const boost::regex RegEx::DOUBLE(R"([+-]?[\d]*(?:[\.][\d]*)?)");
const boost::regex RegEx::EMAIL(
    R"([a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*@(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?)");
const boost::regex RegEx::FILENAME(R"([^/?*:;{}\\]+)");
const boost::regex RegEx::FLOAT(RegEx::DOUBLE);
const boost::regex RegEx::INT(R"([+-]?[\d]+)");
const boost::regex RegEx::SPACES(" +");
const boost::regex RegEx::UNSIGNED_INT(R"([+]?[\d]+)");

bool RegEx::match(const std::string& text, const boost::regex& pattern) {
    return boost::regex_match(text, pattern);
}

std::string RegEx::replace(const std::string& text, const boost::regex& pattern, const std::string& format) {
    return boost::regex_replace(text, pattern, format);
}

} // namespace orvek::core
