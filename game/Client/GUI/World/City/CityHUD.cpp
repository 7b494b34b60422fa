/*
 * Shows one city between the bars of the world screen and keeps the panes around it up to date.
 * The city pointer is the state they share: setCity changes it, and refresh passes the change on
 * while the screen is visible. Messages from the world, the ground view, the return button and the
 * screen itself meet in onMessage, which either refreshes or leaves the city by setting it to
 * null. A city may be set while the screen is hidden, because the SHOWN message brings the refresh
 * that was skipped.
 */
#include "game/Client/GUI/World/City/CityHUD.h"

#include <memory>
#include "game/Client/GUI/World/Overlay.h"

#include "engine/Core/Alignment.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Math.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/PendingChildren.h"
#include "engine/GUI/Surface.h"
#include "engine/Input/Key.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUIFactory.h"
#include "game/Client/GUI/World/City/BuildingsPanel.h"
#include "game/Client/GUI/World/City/CityNamePane.h"
#include "game/Client/GUI/World/City/PopulationPanel.h"
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"
#include "game/Client/GUI/World/City/ProductionQueuePanel.h"
#include "game/Client/GUI/World/City/StatisticsPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/Client/Scene/GroundView.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/Operation.h"
#include "game/World/Player.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::gui::world::city {

using orvek::core::Vector;
using tarsune::world::WorldMessage;

// Builds the panes first and registers for messages last, so that onMessage finds them in place.
// The screen listens to itself to learn when it is shown. Without a scene there is no ground view
// to hear clicks from.
CityHUD::CityHUD(WorldHUD& hud) : orvek::gui::Container(hud.getGUI(), Vector(0.0f, 0.0f), Vector(0.0f, 0.0f)), hud(hud) {
    create();
    setVisible(false, false);
    setBlendFactor(0.0);
    getWorld().addReceiver(this);
    if (tarsune::client::scene::WorldScene* scene = getScreen().getScene()) {
        scene->getGroundView().addReceiver(this);
    }
    addReceiver(this);
}

CityHUD::~CityHUD() = default;

WorldScreen& CityHUD::getScreen() const {
    return hud.getScreen();
}

// False for a spectator looking at another player's city, which can then be viewed but not given
// orders.
bool CityHUD::isEditable() const {
    return city != nullptr && getWorld().hasController() && city->belongsToController();
}

tarsune::world::World& CityHUD::getWorld() const {
    return hud.getScreen().getWorld();
}

const tarsune::client::gui::GUIFactory& CityHUD::getClientFactory() const {
    return tarsune::client::gui::GUIFactory::of(getGUI());
}

// The panes get a reference to this HUD while it is still being filled, so a pane's constructor
// must not rely on panes created after it. The pending lists own the panes until their column
// exists and takes them over.
void CityHUD::create() {
    orvek::gui::GUIFactory& factory = getGUI().getFactory();
    cityNamePane = addChild(std::make_unique<CityNamePane>(*this));

    orvek::gui::PendingChildren<orvek::gui::Component> left;
    statisticsPanel = left.keep(std::make_unique<StatisticsPanel>(*this));
    populationPanel = left.keep(std::make_unique<PopulationPanel>(*this));
    buildingsPanel = left.keep(std::make_unique<BuildingsPanel>(*this));
    leftColumn = addChild(factory.createLayoutContainer(factory.createFlowLayout(0, Vector(4.0f, 6.0f))));
    left.addTo(*leftColumn);

    orvek::gui::PendingChildren<orvek::gui::Component> right;
    productionOptionsPanel = right.keep(std::make_unique<ProductionOptionsPanel>(*this));
    productionQueuePanel = right.keep(std::make_unique<ProductionQueuePanel>(*this));
    rightColumn = addChild(factory.createLayoutContainer(factory.createFlowLayout(0, Vector(4.0f, 6.0f))));
    right.addTo(*rightColumn);

    auto ownedReturnButton =
        factory.createButton(orvek::video::Text(getWorld().getLanguageManager().get("GUI/ReturnToMap")));
    returnButton = ownedReturnButton.get();
    returnButton->setDimension(Vector(200.0f, 32.0f));
    returnButton->setStringStyle("<style name='Heading'/>");
    returnButton->addKey(orvek::input::Key::ESCAPE, std::vector<int>());
    returnButton->addReceiver(this);
    // Copies the button's size once; align later moves the shadow along with the button.
    returnButtonShadow =
        addChild(factory.createSurface(returnButton->getPosition(), returnButton->getDimension(), "shadow"));
    addChild(std::move(ownedReturnButton));
}

// The place between the bars is set first, because the heights below are derived from it.
void CityHUD::align() {
    hud.placeBetweenBars(*this);
    const float height = getDimension().getY();
    const float statisticsHeight = statisticsPanel->getDimension().getY();
    const float populationHeight = populationPanel->getDimension().getY();
    // The buildings get the height that the other two panels leave, less two gaps of 6. At a
    // height of 700 with 150 and 200 taken, that is 700 - 12 - 150 - 200 = 338, and the column
    // adds up to 700 again.
    buildingsPanel->setDimension(
        Vector(buildingsPanel->getDimension().getX(), height - 12.0f - statisticsHeight - populationHeight));
    leftColumn->setDimension(statisticsPanel->getDimension() +
                             Vector(0.0f, buildingsPanel->getDimension().getY() + populationHeight + 12.0f, 0.0f, 0.0f));
    leftColumn->align(orvek::core::Alignment::CENTER_LEFT);

    // A tenth of the height moves the name down from the top and the button up from the bottom: 70
    // each at a height of 700.
    const float offset = orvek::core::Math::round(height * 0.1f);
    cityNamePane->align(orvek::core::Alignment::TOP_CENTER);
    cityNamePane->setPosition(cityNamePane->getPosition() + Vector(0.0f, offset, 0.0f, 0.0f));

    const float queueHeight = productionQueuePanel->getDimension().getY();
    // Two panels need one gap of 6: at a height of 700 with a queue of 200, the options get 494.
    productionOptionsPanel->setDimension(
        Vector(productionOptionsPanel->getDimension().getX(), height - queueHeight - 6.0f));
    rightColumn->setDimension(productionOptionsPanel->getDimension() + Vector(0.0f, queueHeight + 6.0f, 0.0f, 0.0f));
    rightColumn->align(orvek::core::Alignment::CENTER_RIGHT);

    returnButton->align(orvek::core::Alignment::BOTTOM_CENTER);
    returnButton->setPosition(returnButton->getPosition() - Vector(0.0f, offset, 0.0f, 0.0f));
    // Has to follow the button's last move, or the shadow would stay behind.
    returnButtonShadow->setPosition(returnButton->getPosition());
}

// Null means leaving the city: the name pane is refreshed, the other panes are left as they are
// and the map returns. The message goes out last in both cases, so receivers already find the new
// city, or null, in place.
void CityHUD::setCity(tarsune::world::City* value) {
    city = value;
    if (city != nullptr) {
        refresh();
    } else {
        cityNamePane->refresh();
        hud.returnToMap();
    }
    sendMessage(orvek::gui::MessageType::ACTIVATED, city);
}

// Skips the work while hidden; the SHOWN message makes up for it.
void CityHUD::refresh() {
    if (!isVisible()) {
        return;
    }
    cityNamePane->refresh();
    productionOptionsPanel->refresh();
    productionQueuePanel->refresh();
    buildingsPanel->refresh();
    populationPanel->refresh();
    statisticsPanel->refresh();
    refreshOverlay();
}

void CityHUD::refreshOverlay() {
    if (Overlay* overlay = hud.getOverlay(); overlay != nullptr && city != nullptr) {
        overlay->refreshYieldOverlays(*city);
    }
}

void CityHUD::onMessage(const orvek::core::Message& message) {
    orvek::gui::Container::onMessage(message);
    if (!isVisible()) {
        // Hidden, the screen still forgets a city that leaves the world (a
        // new game destroys the last one's), so that it never reads it again.
        if (message.getSender() == &getWorld() && message.getType() == WorldMessage::CITY_REMOVED &&
            city != nullptr && message.getData() == city) {
            // Cleared directly, since setCity would return to the map and send a message although
            // this screen is not open.
            city = nullptr;
        }
        return;
    }
    orvek::core::Messenger* sender = message.getSender();
    // Messages of its own end here, including the ACTIVATED that setCity sends.
    if (sender == this) {
        if (message.getType() == orvek::gui::MessageType::SHOWN) {
            refresh();
        }
        return;
    }
    tarsune::world::World& world = getWorld();
    if (sender == &world) {
        switch (message.getType()) {
        case WorldMessage::CITY_REMOVED:
            if (city != nullptr && message.getData() == city) {
                // The pointer has to be dropped before anything reads the removed city again.
                setCity(nullptr);
            }
            break;
        case WorldMessage::CITY_CHANGED:
            if (city != nullptr && message.getData() == city) {
                // The change may be one of owner. A city that no longer belongs to the controlled
                // player is closed, unless that player is a spectator, who may go on watching it.
                const bool own = city->getPlayer() != nullptr && city->getPlayer()->isController();
                const bool spectator = world.hasController() && world.getController().isSpectator();
                if (own || spectator) {
                    refresh();
                } else {
                    setCity(nullptr);
                }
            }
            break;
        case WorldMessage::OPERATION_REMOVED: {
            const auto* operation = static_cast<const tarsune::world::Operation*>(message.getData());
            // Operations of other cities do not concern the panes.
            if (city != nullptr && operation != nullptr && operation->getCity() == city) {
                refresh();
            }
            break;
        }
        case WorldMessage::PLAYER_CHANGED: {
            const auto* player = static_cast<const tarsune::world::Player*>(message.getData());
            // A change of the controlled player refreshes the panes even if the city itself sent
            // nothing.
            if (player != nullptr && player->isController()) {
                refresh();
            }
            break;
        }
        default:
            break;
        }
        return;
    }
    tarsune::client::scene::WorldScene* scene = getScreen().getScene();
    if (scene != nullptr && sender == &scene->getGroundView()) {
        // The data is cast before the type is known; onGroundNotification looks at the territory
        // only for LEFT_RELEASE.
        onGroundNotification(message.getType(), static_cast<tarsune::world::Territory*>(message.getData()));
        return;
    }
    // Escape comes this way too, as it is a key of the return button.
    if (sender == returnButton && message.getType() == orvek::gui::MessageType::ACTIVATED) {
        setCity(nullptr);
    }
}

void CityHUD::onGroundNotification(unsigned int type, tarsune::world::Territory* territory) {
    if (!isVisible() || type != tarsune::client::scene::GroundView::Notification::LEFT_RELEASE) {
        return;
    }
    // A click on a territory with a city and no selectable unit leaves the screen open. Other
    // releases close it: on open land, on a city where a unit can be selected, or outside any
    // territory, where the pointer is null.
    if (territory != nullptr && territory->getSelectableUnit() == nullptr && territory->getCity() != nullptr) {
        return;
    }
    setCity(nullptr);
}

} // namespace tarsune::client::gui::world::city
