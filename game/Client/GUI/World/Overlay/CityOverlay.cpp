/*
 * Fills and colours the banner over a city and answers clicks on it. The constructor builds
 * containers for population, name and production, registers the overlay as receiver of its
 * clickable parts, and then calls refresh, which reads the city and rewrites captions, hints,
 * sizes and colour. Growth and production are shown when the owner is the controller or the
 * controller is a spectator; other viewers see neither. refreshPosition moves the banner without
 * touching its content, and onMessage reads owner and controller anew for each click instead of
 * relying on what refresh last showed.
 */
#include "game/Client/GUI/World/Overlay/CityOverlay.h"

#include <algorithm>
#include <exception>

#include "engine/Core/Alignment.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Container.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Panel.h"
#include "engine/GUI/Surface.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextFormat.h"
#include "game/Client/GUI/World/DialoguePanel.h"
#include "game/Client/GUI/World/LanguageText.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/City.h"
#include "game/World/Diplomacy.h"
#include "game/World/Faction.h"
#include "game/World/InfiniteProducable.h"
#include "game/World/Player.h"
#include "game/World/Producable.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/Territory.h"
#include "game/World/World.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Vector;

// The language text of the key (the key itself when the table lacks it) with
// %1% filled by the value as plain text: a name is shown as written.
orvek::video::Text text(const orvek::core::LanguageManager& language, const std::string& key,
                        const std::string& value) {
    // An exception while filling is logged and the unfilled text is returned, so one unsuitable
    // translation does not break off refresh halfway through the banner.
    const std::string format = languageText(language, key);
    try {
        return (orvek::video::TextFormat(format) % value).text();
    } catch (const std::exception& error) {
        ORVEK_WARNING("The text " + key + " cannot be filled: " + error.what());
        return orvek::video::Text(format);
    }
}

} // namespace

// The part pointers start null and are set from addChild, which takes the part over and hands back
// a plain pointer: the component tree owns the parts, not these fields. The hints of population
// and growth are set once here, while those of the production image and label are set again by
// refresh whenever something is being produced.
Overlay::CityOverlay::CityOverlay(WorldHUD& hud, tarsune::world::City& city)
    : Overlay::OverlayEntity(hud, city.getID()),
      city(city),
      growthLabel(nullptr),
      nameContainer(nullptr),
      nameLabel(nullptr),
      populationContainer(nullptr),
      populationLabel(nullptr),
      productionContainer(nullptr),
      productionImage(nullptr),
      productionLabel(nullptr) {
    setBackgroundSurface("banner2");
    setContentMargin(Vector(4.0f, 0.0f));
    setBlendFactor(1.0);
    orvek::gui::GUIFactory& factory = getFactory();
    std::unique_ptr<orvek::gui::FlowLayout> layout =
        factory.createFlowLayout(orvek::core::Alignment::CENTER, Vector(1.0f, 1.0f));
    layout->setCollapseInvisible(true);
    getContent().setLayout(std::move(layout));
    const orvek::core::LanguageManager& language = city.getWorld().getLanguageManager();

    populationContainer = addChild(factory.createContainer(Vector(), Vector()));
    populationLabel = populationContainer->addChild(factory.createLabel(orvek::video::Text("")));
    populationLabel->setStringStyle("<style name='ShadowedLarge'/>");
    populationLabel->setAlignment(orvek::core::Alignment::CENTER);
    populationLabel->setHint(orvek::video::Text(languageText(language, "GUI/CityPopulation")), true);

    nameContainer = addChild(factory.createContainer(Vector(), Vector()));
    growthLabel = nameContainer->addChild(factory.createLabel(Vector(1.0f, 0.0f), Vector(), orvek::video::Text("")));
    growthLabel->setMinDimension(Vector(0.0f, 19.0f));
    growthLabel->setAlignment(orvek::core::Alignment::BOTTOM_LEFT);
    growthLabel->setStringStyle("<style name='Shadowed' minLineHeight='1'/>");
    growthLabel->setHint(orvek::video::Text(languageText(language, "GUI/TurnsUntilPopulationGrowth")), true);
    nameLabel = nameContainer->addChild(factory.createLabel(orvek::video::Text("")));
    nameLabel->setMinDimension(Vector(0.0f, 20.0f));
    nameLabel->setAlignment(orvek::core::Alignment::CENTER_LEFT);
    nameLabel->setStringStyle("<style name='Shadowed'/>");
    // The name takes no input of its own, which is why it is not registered with a receiver below
    // as the other labels are.
    nameLabel->setInteractive(false);

    productionContainer = addChild(factory.createContainer(Vector(), Vector(20.0f, 20.0f)));
    productionImage = productionContainer->addChild(factory.createImage(Vector(2.0f, 2.0f), Vector(16.0f, 16.0f), ""));
    productionLabel = productionContainer->addChild(factory.createLabel(orvek::video::Text("")));
    productionLabel->setMinDimension(Vector(0.0f, 19.0f));
    productionLabel->setAlignment(orvek::core::Alignment::BOTTOM_RIGHT);
    productionLabel->setStringStyle("<style name='Shadowed' minLineHeight='1'/>");
    productionLabel->setHint(orvek::video::Text(languageText(language, "GUI/TurnsUntilProductionComplete")), true);

    // The overlay listens to itself as well as to four of its parts, so that a click counts both
    // on the bare banner and on a part with its own hint.
    setHandleSelf(true);
    populationLabel->addReceiver(this);
    growthLabel->addReceiver(this);
    productionLabel->addReceiver(this);
    productionImage->addReceiver(this);
    addReceiver(this);
    // This has to come last, because refresh dereferences the parts created above.
    refresh();
}

// Works from the inside out: a caption is set first, the container is then sized from its label,
// the whole content from its containers, and the layout runs at the end. Moving a size ahead of
// its caption would measure the old text. Without a controller or an owner the method returns
// early and the banner keeps its last content and colour.
void Overlay::CityOverlay::refresh() {
    tarsune::world::World& world = hud.getScreen().getWorld();
    const tarsune::world::Player* owner = city.getPlayer();
    if (!world.hasController() || owner == nullptr) {
        return;
    }
    const tarsune::world::Player& controller = world.getController();
    // A spectator counts as owner of any city here, so the growth, the production and the hint for
    // entering the city are shown to him too.
    const bool own = owner->isController() || controller.isSpectator();
    const orvek::core::LanguageManager& language = world.getLanguageManager();

    populationLabel->setCaption(orvek::video::Text(std::to_string(city.getPopulation())), true);
    // The box leaves 4 units beside the number but is never narrower than it is high: a label 10
    // wide gives max(14, 20) = 20, a label 30 wide gives 34. The label is centred afterwards
    // because the result depends on this size.
    populationContainer->setDimension(
        Vector(std::max(populationLabel->getDimension().getX() + 4.0f, 20.0f), 20.0f));
    populationLabel->align(orvek::core::Alignment::CENTER);

    if (own) {
        growthLabel->setCaption(orvek::video::Text(city.getGrowthTurnsLeftCaption()), true);
        growthLabel->setVisible(true, true);
    } else {
        growthLabel->setVisible(false, true);
    }

    if (own && !city.getProductionQueue().empty()) {
        // The queue is known to hold an item here, so taking the first one is valid; the check
        // above must stay in front of it.
        const tarsune::world::Producable& producable = city.getProductionQueue().at(0).getProducable();
        productionImage->setTexture(producable.getIcon());
        productionImage->setColor(producable.getColor());
        productionImage->setVisible(true, true);
        const tarsune::world::InfiniteProducable* standing = city.getStandingProductionBefore(1);
        // The display name goes in as plain text. When there is a standing item with a
        // description, the description follows on a second line, also as plain text, while the
        // break between them is real markup.
        orvek::video::Text producing = text(language, "GUI/ProducingProduceable", producable.getDisplayName());
        if (standing != nullptr && !standing->getDescription().empty()) {
            producing << orvek::video::Text("<br/>") << orvek::video::Text::fromPlainText(standing->getDescription());
        }
        productionImage->setHint(producing, true);
        productionLabel->setCaption(orvek::video::Text(city.getProductionTurnsLeft()), true);
        // A standing item is never done: the label's hint says that what is
        // queued behind it waits for it.
        productionLabel->setHint(standing != nullptr
                                     ? text(language, "GUI/StandingProductionHint", standing->getDisplayName())
                                     : orvek::video::Text(languageText(language, "GUI/TurnsUntilProductionComplete")),
                                 true);
        // The negative position puts the label to the left of its own container, over the space
        // kept free at the end of the name container. A label 10 wide stands at -13 and so ends 3
        // units before the icon's container.
        productionLabel->setPosition(Vector(-productionLabel->getDimension().getX() - 3.0f, 0.0f));
        productionLabel->setVisible(true, true);
    } else {
        // Just the image and the label are hidden. Their container keeps its 20 units, which still
        // count in the content width below.
        productionImage->setVisible(false, true);
        productionLabel->setVisible(false, true);
    }

    // The name is the player's text, never read as markup.
    orvek::video::Text name(owner->getHeadquarters() == &city
                                ? "<icon texture='Buildings/HeadquartersIconSmall'/> "
                                : "");
    name << orvek::video::Text::fromPlainLine(city.getName());
    nameLabel->setCaption(name, true);
    // A hidden label still has a dimension, so its width is taken as 0 here to keep it from
    // leaving a gap around the name.
    const float growthWidth = growthLabel->isVisible() ? growthLabel->getDimension().getX() : 0.0f;
    const float productionWidth = productionLabel->isVisible() ? productionLabel->getDimension().getX() : 0.0f;
    nameLabel->setPosition(Vector(growthWidth + 16.0f, 0.0f));
    // An owner without a faction leaves the label in the colour it had before.
    if (owner->getFaction() != nullptr) {
        nameLabel->setColor(owner->getFaction()->getColor());
    }
    const Vector& nameDimension = nameLabel->getDimension();
    // The width is made of the growth label, 16 units, the name, the production label and another
    // 16 units. With widths of 12, 80 and 10 the name starts at 28 and the container is 134 wide.
    nameContainer->setDimension(
        Vector(growthWidth + 16.0f + nameDimension.getX() + productionWidth + 16.0f, nameDimension.getY()));

    setContentDimension(Vector(populationContainer->getDimension().getX() + 2.0f +
                                   nameContainer->getDimension().getX() +
                                   productionContainer->getDimension().getX(),
                               20.0f));

    // The hint follows what a click does: entering the city, or contacting the owner by the name
    // of the faction's leader. For a native owner it stays empty, and an owner without a faction
    // fills the text with an empty name.
    orvek::video::Text hint("");
    if (own) {
        hint = orvek::video::Text(languageText(language, "GUI/EnterCityHint"));
    } else if (!owner->isNative()) {
        hint = text(language, "GUI/ContactPlayer",
                    owner->getFaction() != nullptr ? owner->getFaction()->getLeaderTitleAndSurname() : std::string());
    }
    hintText = hint.toString();
    if (hint.empty()) {
        // Passing null removes the hint of an earlier refresh, which would otherwise stay when the
        // city changes hands.
        setHint(nullptr);
    } else {
        setHint(hint, true);
    }

    // The tests run from the most specific to the default, and the first match wins. A spectator
    // who owns no city sees allies in cyan, enemies in red and the rest in white.
    orvek::core::Color color(1.0f, 1.0f, 1.0f, 1.0f);
    if (owner == &controller) {
        color = orvek::core::Color(0.0f, 1.0f, 0.0f, 1.0f);
    } else if (owner->getDiplomacy().hasAlly(controller)) {
        color = orvek::core::Color(0.0f, 1.0f, 1.0f, 1.0f);
    } else if (owner->getDiplomacy().hasEnemy(controller)) {
        color = orvek::core::Color(1.0f, 0.0f, 0.0f, 1.0f);
    }
    // The alpha is set after the choice so that it holds for whichever colour was picked.
    color.setAlpha(0.75f);
    getBackgroundSurface()->setColor(color);
    getContent().reposition();
}

// Places the banner half a tile's height away from the ground point of the city's territory.
// Without a territory, or when groundPoint gives no point, the banner stays where it was. The null
// test must come first, since the territory is dereferenced in the same condition.
void Overlay::CityOverlay::refreshPosition() {
    Vector point;
    if (city.getTerritory() == nullptr || !groundPoint(*city.getTerritory(), point)) {
        return;
    }
    centreOn(point - Vector(0.0f, static_cast<float>(tarsune::world::Territory::HEIGHT) * 0.5f, 0.0f, 0.0f));
}

// The base class sees each message first. After that a message counts only if it is a release sent
// by the overlay itself or by one of the four parts registered in the constructor.
void Overlay::CityOverlay::onMessage(const orvek::core::Message& message) {
    Overlay::OverlayEntity::onMessage(message);
    if (message.getType() != orvek::gui::MessageType::RELEASED) {
        return;
    }
    orvek::core::Messenger* sender = message.getSender();
    if (sender != populationLabel && sender != growthLabel && sender != productionLabel &&
        sender != productionImage && sender != this) {
        return;
    }
    tarsune::world::World& world = hud.getScreen().getWorld();
    tarsune::world::Player* owner = city.getPlayer();
    if (!world.hasController() || owner == nullptr) {
        return;
    }
    const tarsune::world::Player& controller = world.getController();
    // The controller's own cities and, for a spectator, any city are entered; the return keeps the
    // dialogue below for other owners.
    if (owner == &controller || controller.isSpectator()) {
        hud.enterCity(city);
        return;
    }
    DialoguePanel* dialogue = hud.getDialoguePanel();
    // A dialogue that is already open is left alone, so a click on another city does not replace
    // the partner in the middle of it.
    if (dialogue != nullptr && !dialogue->isVisible()) {
        dialogue->startDialogue(*owner, false);
        dialogue->setVisible(true, true);
    }
}

} // namespace tarsune::client::gui::world
