#pragma once

#include <map>
#include <set>
#include <string>

#include <boost/regex.hpp>

namespace orvek::core {

// The validation patterns of a settings table: a name is accepted only when it
// has a pattern here and its whole value matches it. A pattern object without
// an expression accepts every value. Not locked: filled once at start-up, then
// only read.
class Validator {
public:
    // Stores the pattern under the name, replacing any pattern stored there.
    void set(const std::string& name, const boost::regex& pattern);
    // Drops the name's pattern; true if it was there.
    bool remove(const std::string& name);
    // False for a name without a pattern and for a value holding a NUL
    // character (a settings file cannot hold it); true for a pattern without
    // an expression; otherwise whether the whole value matches.
    bool isValid(const std::string& name, const std::string& value) const;
    // Every name, sorted byte-wise.
    std::set<std::string> getNames() const;

private:
    std::map<std::string, boost::regex> patterns;
};

} // namespace orvek::core
