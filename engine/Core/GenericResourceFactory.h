#pragma once

#include <string>

#include "engine/Core/ResourceFactory.h"

namespace orvek::core {

// Builds resources whose constructor takes the name and the path. Never
// returns null; a constructor's exception passes through unchanged.
template <typename T>
class GenericResourceFactory : public ResourceFactory<T> {
public:
    GenericResourceFactory() = default;
    ~GenericResourceFactory() override = default;

    T* createFromFile(const std::string& name, const std::string& path) override { return new T(name, path); }
};

} // namespace orvek::core
