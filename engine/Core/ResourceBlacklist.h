#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <boost/regex_fwd.hpp>

namespace orvek::core {

// The patterns that leave files out of a resource manager's directory loads.
// A pattern given twice (same expression and flags) is held once.
class ResourceBlacklist {
public:
    ResourceBlacklist();
    ~ResourceBlacklist();
    ResourceBlacklist(const ResourceBlacklist&) = delete;
    ResourceBlacklist& operator=(const ResourceBlacklist&) = delete;

    void insert(const boost::regex& pattern);
    std::size_t size() const;
    // True when the whole path matches one of the patterns.
    bool matches(const std::string& path) const;

private:
    struct Patterns;
    std::unique_ptr<Patterns> patterns;
};

} // namespace orvek::core
