#pragma once

#include "engine/Core/ResourceManager.h"
#include "engine/GUI/Skin.h"

namespace orvek::gui {

// The skins of the GUI root, loaded from ".xml" files and named by their path
// below the loaded folder without the extension.
class SkinManager : public orvek::core::ResourceManager<Skin> {
public:
    explicit SkinManager(orvek::core::ResourceFactory<Skin>* factory);
    ~SkinManager() override;
};

} // namespace orvek::gui
