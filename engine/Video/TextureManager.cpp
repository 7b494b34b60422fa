/*
 * Keeps two lists of regex rules over texture names and resolves a name by scanning from the
 * front, so the order of adding is the order of precedence. With "sky.*" added before "skybox",
 * the name "skybox" gets the first rule's value.
 */
#include "engine/Video/TextureManager.h"

#include "engine/Video/PNG.h"

namespace orvek::video {

TextureManager::TextureManager(orvek::core::ResourceFactory<Texture>* factory)
    : orvek::core::ResourceManager<Texture>(factory), maxAnisotropy(1.0f) {
    addExtension(".png");
}

TextureManager::~TextureManager() {
    wrappingRules.clear();
}

void TextureManager::setWrapping(const boost::regex& pattern, std::uint32_t wrapping) {
    wrappingRules.emplace_back(pattern, wrapping);
}

std::optional<std::uint32_t> TextureManager::getWrapping(const std::string& name) const {
    for (const auto& rule : wrappingRules) {
        if (boost::regex_match(name, rule.first)) {
            return rule.second;
        }
    }
    // Empty rather than 0, so that a rule storing 0 can be told from no match.
    return std::nullopt;
}

void TextureManager::setPixelBound(const boost::regex& pattern, std::size_t bytes) {
    pixelBounds.emplace_back(pattern, bytes);
}

std::size_t TextureManager::getPixelBound(const std::string& name) const {
    for (const auto& rule : pixelBounds) {
        if (boost::regex_match(name, rule.first)) {
            return rule.second;
        }
    }
    return PNG::MAX_BUFFER_SIZE;
}

std::vector<Texture*> TextureManager::getTextures() const {
    // Held until return; afterwards the raw pointers in the copy do not keep their textures alive.
    std::lock_guard<std::mutex> lock(orvek::core::DataManager<Texture>::mutex);
    std::vector<Texture*> textures;
    textures.reserve(this->data.size());
    for (const auto& entry : this->data) {
        textures.push_back(entry.second);
    }
    return textures;
}

} // namespace orvek::video
