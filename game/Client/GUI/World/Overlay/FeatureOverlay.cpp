/*
 * Joins the icon tags of a territory's features into one caption, shows it in a single label and
 * takes over the label's size. The constructor fills it through refresh, and refreshPosition
 * centres it above the territory's ground point.
 */
#include "game/Client/GUI/World/Overlay/FeatureOverlay.h"

#include <string>

#include "engine/Core/Alignment.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"
#include "game/World/Feature.h"
#include "game/World/Territory.h"

namespace tarsune::client::gui::world {

Overlay::FeatureOverlay::FeatureOverlay(WorldHUD& hud, const tarsune::world::Territory& territory)
    : Overlay::OverlayEntity(hud, territory.getID()), label(nullptr), territory(territory) {
    setBlendFactor(0.0);
    label = addChild(getFactory().createLabel(orvek::video::Text("")));
    label->setAlignment(orvek::core::Alignment::CENTER);
    refresh();
}

void Overlay::FeatureOverlay::refresh() {
    std::string caption;
    // Null entries are skipped, and without features the caption is empty.
    for (const tarsune::world::Feature* feature : territory.getFeatures()) {
        if (feature != nullptr) {
            caption += feature->getIconTag(0);
        }
    }
    label->setCaption(orvek::video::Text(caption), true);
    setDimension(label->getDimension());
}

void Overlay::FeatureOverlay::refreshPosition() {
    orvek::core::Vector point;
    if (groundPoint(territory, point)) {
        // The offset is 0.4 of a tile's height; without a ground point the old position stays.
        centreOn(point - orvek::core::Vector(0.0f, static_cast<float>(tarsune::world::Territory::HEIGHT) * 0.4f,
                                             0.0f, 0.0f));
    }
}

} // namespace tarsune::client::gui::world
