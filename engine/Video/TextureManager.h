#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/regex.hpp>

#include "engine/Core/Messenger.h"
#include "engine/Core/ResourceManager.h"
#include "engine/Video/Texture.h"

namespace orvek::video {

// The registry of textures ("*.png" files, named by their path below the
// folder without the extension). It adds the maximum anisotropy that textures
// apply at upload, wrapping rules over texture names, and a messenger through
// which textures announce a new size.
//
// Rules are read without a lock by textures constructed on loader threads: add
// them all before loading begins.
class TextureManager : public orvek::core::ResourceManager<Texture>, public orvek::core::Messenger {
public:
    enum MessageType : unsigned int {
        // Data: the Texture that was given a new size and new storage.
        TEXTURE_DIMENSION_CHANGED = 0,
    };

    explicit TextureManager(orvek::core::ResourceFactory<Texture>* factory);
    ~TextureManager() override;

    float getMaxAnisotropy() const { return maxAnisotropy; }
    void setMaxAnisotropy(float anisotropy) { maxAnisotropy = anisotropy; }

    // Appends a rule: textures created afterwards whose whole name matches get
    // the wrapping code, unless an earlier rule matched.
    void setWrapping(const boost::regex& pattern, std::uint32_t wrapping);
    // The code of the first rule whose pattern matches the whole name.
    std::optional<std::uint32_t> getWrapping(const std::string& name) const;

    // Appends a bound: textures loaded afterwards whose whole name matches
    // take an image of at most that many bytes of pixels, unless an earlier
    // rule matched; a larger image is refused as one that cannot be read.
    void setPixelBound(const boost::regex& pattern, std::size_t bytes);
    // The bytes of the first bound whose pattern matches the whole name;
    // else the most any image may take.
    std::size_t getPixelBound(const std::string& name) const;

    // A copy of the table's textures taken under its lock, for walks that
    // call back into the manager (a rebuild sends messages at once).
    std::vector<Texture*> getTextures() const;

private:
    float maxAnisotropy;
    std::vector<std::pair<boost::regex, std::uint32_t>> wrappingRules;
    std::vector<std::pair<boost::regex, std::size_t>> pixelBounds;
};

} // namespace orvek::video
