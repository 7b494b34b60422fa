#pragma once

#include <memory>

#include "engine/GUI/Panel.h"

namespace orvek::gui {
class Delegate;
class Field;
class Image;
} // namespace orvek::gui

namespace tarsune::client::scene {
class MinimapScene;
}

namespace tarsune::client::gui::world::map {

class MapHUD;

// The overview map in the bottom right corner. The minimap scene renders the
// planet, the fog of war and the camera's view into "Dynamic/Minimap" every
// frame; a press on the picture starts a drag that moves the map camera to
// the point under the mouse, even beyond the picture, until the release.
class MinimapPanel : public orvek::gui::Panel {
public:
    explicit MinimapPanel(MapHUD& hud);
    ~MinimapPanel() override;

    bool handle() override;
    void onMessage(const orvek::core::Message& message) override;

    MapHUD& getMapHUD() const { return hud; }
    orvek::gui::Image* getImage() const { return image; }
    tarsune::client::scene::MinimapScene* getScene() const { return scene.get(); }
    bool isDragging() const { return dragging; }
    // The last point handed to the minimap scene, from the picture's top
    // left (0, 0) to its bottom right (1, 1).
    const orvek::core::Vector& getLastPoint() const { return lastPoint; }

private:
    orvek::gui::Field* field = nullptr;
    MapHUD& hud;
    orvek::gui::Image* image = nullptr;
    std::unique_ptr<tarsune::client::scene::MinimapScene> scene;
    orvek::gui::Delegate* delegate = nullptr;
    bool dragging = false;
    orvek::core::Vector lastPoint{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace tarsune::client::gui::world::map
