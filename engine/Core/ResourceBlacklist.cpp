/*
 * Holds compiled patterns in an ordered set and tries them on a path in turn, stopping at the
 * first that matches; with no patterns, no path matches.
 */
#include "engine/Core/ResourceBlacklist.h"

#include <set>

#include <boost/regex.hpp>

#include "engine/Core/RegEx.h"

namespace orvek::core {

struct ResourceBlacklist::Patterns {
    std::set<boost::regex> set;
};

ResourceBlacklist::ResourceBlacklist() : patterns(std::make_unique<Patterns>()) {}

// Defined here, where Patterns is a complete type, because the unique_ptr must be able to delete
// it.
ResourceBlacklist::~ResourceBlacklist() = default;

void ResourceBlacklist::insert(const boost::regex& pattern) { patterns->set.insert(pattern); }

std::size_t ResourceBlacklist::size() const { return patterns->set.size(); }

bool ResourceBlacklist::matches(const std::string& path) const {
    for (const boost::regex& pattern : patterns->set) {
        if (RegEx::match(path, pattern)) {
            return true;
        }
    }
    return false;
}

} // namespace orvek::core
