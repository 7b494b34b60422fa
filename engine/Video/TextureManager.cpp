#include "engine/Video/TextureManager.h"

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
    return std::nullopt;
}

} // namespace orvek::video
