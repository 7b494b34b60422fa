#pragma once

#include <string>

#include "engine/Core/Logger.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/Image.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace tarsune::client::gui::world {

// Shows the texture when the data set has it; a name it lacks shows nothing,
// with a warning, instead of failing the frame that draws the image.
inline void setKnownTexture(orvek::gui::Image& image, const std::string& name) {
    orvek::video::TextureManager* textures = image.getGUI().getVideo().getTextureManager();
    if (name.empty() || textures == nullptr || textures->contains(name) == nullptr) {
        if (!name.empty()) {
            ORVEK_WARNING("The texture \"" + name + "\" does not exist.");
        }
        image.setTexture("");
        return;
    }
    image.setTexture(name);
}

} // namespace tarsune::client::gui::world
