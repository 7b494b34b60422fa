#pragma once

#include "engine/Core/ResourceManager.h"
#include "engine/Video/StringStyle.h"

namespace orvek::video {

// The registry of text styles (".xml" style files), named by their path below
// the folder without the extension.
class StringStyleManager : public orvek::core::ResourceManager<StringStyle> {
public:
    using orvek::core::ResourceManager<StringStyle>::ResourceManager;
};

} // namespace orvek::video
