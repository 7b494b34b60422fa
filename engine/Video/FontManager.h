#pragma once

#include "engine/Core/ResourceManager.h"
#include "engine/Video/Font.h"

namespace orvek::video {

// The registry of fonts (".ttf" and ".otf" files), named by their path below
// the folder without the extension.
class FontManager : public orvek::core::ResourceManager<Font> {
public:
    using orvek::core::ResourceManager<Font>::ResourceManager;
};

} // namespace orvek::video
