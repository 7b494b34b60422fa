#pragma once

#include <string>

#include <boost/regex.hpp>

namespace orvek::core {

// Whole-text matching and replacing with Boost.Regex (Perl syntax), and the
// standard patterns shared by the settings table and the GUI's input fields.
class RegEx {
public:
    RegEx() = delete;

    // True when the whole text matches (anchored at both ends, not a search).
    // The pattern must hold an expression.
    static bool match(const std::string& text, const boost::regex& pattern);
    // The text with every non-overlapping match replaced by the Perl-style
    // format; the text between matches is copied unchanged.
    static std::string replace(const std::string& text, const boost::regex& pattern, const std::string& format);

    // The single digit 0 or 1.
    static const boost::regex BOOL;
    // Optional sign, digits, optional point, digits; every part optional, so the
    // empty text matches too.
    static const boost::regex DOUBLE;
    // A lower-case e-mail address.
    static const boost::regex EMAIL;
    // One or more characters, none of / ? * : ; { } or backslash.
    static const boost::regex FILENAME;
    // The same expression as DOUBLE (sharing its compiled form).
    static const boost::regex FLOAT;
    // Optional sign and one or more digits.
    static const boost::regex INT;
    // One or more blanks.
    static const boost::regex SPACES;
    // Optional plus sign and one or more digits.
    static const boost::regex UNSIGNED_INT;
};

} // namespace orvek::core
