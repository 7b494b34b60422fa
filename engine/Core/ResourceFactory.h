#pragma once

#include <string>

namespace orvek::core {

// Builds one resource of type T from a name and a file path. A manager calls
// it from several worker threads at once during a threaded directory load, so
// implementations must allow concurrent calls.
template <typename T>
class ResourceFactory {
public:
    ResourceFactory() = default;
    ResourceFactory(const ResourceFactory&) = delete;
    ResourceFactory& operator=(const ResourceFactory&) = delete;
    virtual ~ResourceFactory() = default;

    // A new resource that the caller takes over, or null when nothing was
    // built. May throw; nothing is left allocated when it does.
    virtual T* createFromFile(const std::string& name, const std::string& path) = 0;
};

} // namespace orvek::core
