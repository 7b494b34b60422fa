/*
 * Shows the minimap picture and turns a mouse drag on it into camera moves. The constructor builds
 * a minimap scene and its delegate only when the screen has a world scene; the image then shows
 * the texture that scene draws into. A PRESSED message from the image sets the dragging flag, and
 * from then on handle() keeps the input to itself and passes the mouse point to the scene until
 * the button is released.
 */
#include "game/Client/GUI/World/Map/MinimapPanel.h"

#include "engine/Core/LanguageManager.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Delegate.h"
#include "engine/GUI/Field.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/Input/Input.h"
#include "engine/Input/Mouse.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/MinimapScene.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world::map {

using orvek::core::Vector;

MinimapPanel::MinimapPanel(MapHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(244.0f, 244.0f),
                        hud.getWorld().getLanguageManager().get("GUI/Minimap"), nullptr),
      hud(hud) {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    const Vector content = getContent().getDimension();
    // Without the map's scene (a client without graphics) there is no
    // picture to draw; the panel keeps its frame and its input.
    if (tarsune::client::scene::WorldScene* worldScene = hud.getScreen().getScene()) {
        // Smaller than the content by 4 each way, the room that the field's margin of 2 takes up
        // on both sides.
        scene = std::make_unique<tarsune::client::scene::MinimapScene>(
            *worldScene, Vector(content.getX() - 4.0f, content.getY() - 4.0f));
        auto ownedDelegate = factory.createDelegate(*scene);
        delegate = ownedDelegate.get();
        delegate->setInteractive(false);
        delegate->setProgressive(true);
        addOwnChild(std::move(ownedDelegate));
    }
    getContent().setLayout(factory.createFlowLayout(0, orvek::gui::Layout::GAP_DEFAULT));
    field = addChild(factory.createField(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), nullptr));
    field->setDimension(getContent().getDimension());
    field->setContentMargin(Vector(2.0f, 2.0f));
    image = field->addChild(factory.createImage(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), ""));
    image->setDimension(field->getContent().getDimension());
    if (scene != nullptr) {
        image->setTexture("Dynamic/Minimap");
    }
    image->addReceiver(this);
}

// The scene is a member and so is destroyed before the base class lets go of its children. The
// delegate was built on that scene and has to be gone before this body ends.
MinimapPanel::~MinimapPanel() {
    // The delegate drives the scene until the container deletes it.
    if (delegate != nullptr) {
        if (orvek::gui::Container* parent = delegate->getParent()) {
            parent->orvek::gui::Container::removeChild(delegate);
        }
        delete delegate;
    }
}

bool MinimapPanel::handle() {
    if (!dragging) {
        return orvek::gui::Container::handle();
    }
    const orvek::input::Mouse& mouse = *getInput().getMouse();
    // The release ends the drag, but this frame's point is still worked out and sent below, so the
    // camera ends where the button was let go.
    if (mouse.isButtonRelease(0)) {
        dragging = false;
    }
    const Vector p = mouse.getPosition() - image->getAbsolutePosition();
    const Vector size = image->getDimension();
    // On a picture 200 wide, 50 from its left edge gives 0.25 and 250 gives 1.25, as nothing is
    // clamped here. A size of zero gives 0 instead of a division by zero.
    lastPoint = Vector(size.getX() > 0.0f ? p.getX() / size.getX() : 0.0f,
                       size.getY() > 0.0f ? p.getY() / size.getY() : 0.0f, 0.0f, 1.0f);
    if (scene != nullptr) {
        scene->focusOnNormalizedMapPoint(lastPoint);
    }
    return true;
}

void MinimapPanel::onMessage(const orvek::core::Message& message) {
    if (message.getSender() == image && message == orvek::gui::MessageType::PRESSED) {
        dragging = true;
        bringToFront();
    }
}

} // namespace tarsune::client::gui::world::map
