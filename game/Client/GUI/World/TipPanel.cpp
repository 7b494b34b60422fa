/*
 * Shows one tip at a time from a queue fed by the HUD's windows, the selected unit and the world's
 * messages. Each trigger goes through raise to showTip, which queues the tip and calls refresh;
 * refresh picks the next tip that may show and hands it to display, which sets the text, places
 * the panel and stores the tip's flag in the settings. The update call repeats refresh and places
 * the panel anew when its subject has moved. A value of displayed at or above TIP_COUNT means that
 * no tip is on view.
 */
#include "game/Client/GUI/World/TipPanel.h"

#include "game/Client/GUI/World/BottomBar.h"
#include "game/Client/GUI/World/TopBar.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/Core/Alignment.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Logger.h"
#include "engine/Core/Message.h"
#include "engine/GUI/Button.h"
#include "engine/GUI/FlowLayout.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/Layout.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/GUI/MessageType.h"
#include "engine/GUI/Surface.h"
#include "engine/GUI/TextField.h"
#include "engine/Video/Text.h"
#include "game/Client/GUI/GUI.h"
#include "game/Client/GUI/Highlight.h"
#include "game/Client/GUI/World/City/BuildingsPanel.h"
#include "game/Client/GUI/World/City/CityHUD.h"
#include "game/Client/GUI/World/City/PopulationPanel.h"
#include "game/Client/GUI/World/City/ProductionOptionsPanel.h"
#include "game/Client/GUI/World/City/ProductionQueuePanel.h"
#include "game/Client/GUI/World/CompendiumPanel.h"
#include "game/Client/GUI/World/EconomyPanel.h"
#include "game/Client/GUI/World/Map/ArmyPanel.h"
#include "game/Client/GUI/World/Map/MapHUD.h"
#include "game/Client/GUI/World/Map/OperationsPanel.h"
#include "game/Client/GUI/World/ReportPanel.h"
#include "game/Client/GUI/World/ResearchPanel.h"
#include "game/Client/GUI/World/WorkshopPanel.h"
#include "game/Client/GUI/World/WorldHUD.h"
#include "game/Client/GUI/World/WorldScreen.h"
#include "game/World/City.h"
#include "game/World/Event.h"
#include "game/World/Player.h"
#include "game/World/ProductionItem.h"
#include "game/World/ProductionQueue.h"
#include "game/World/Statistics.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"
#include "game/World/UnitType.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"
#include "game/World/WorldParameters.h"

namespace tarsune::client::gui::world {

namespace {

using orvek::core::Box;
using orvek::core::Vector;

constexpr float WIDTH = 400.0f;
constexpr float HEIGHT = 202.0f;
// Also the gap kept above the bottom bar, and beside, above and below a window or its header.
constexpr float BELOW_TOP_BAR = 3.0f;
// The step of the places tried across the screen, in GUI pixels.
constexpr float PLACE_STEP = 8.0f;

// The area two boxes share: the smaller of their far edges less the larger of their near ones, on
// each axis. Spans of 0 to 10 and 6 to 20 share 4. Both sides are tested, since for boxes apart on
// both axes two negative lengths would multiply to a positive area.
float overlap(const Box& a, const Box& b) {
    const float width = std::min(a.getMaxCorner().getX(), b.getMaxCorner().getX()) -
                        std::max(a.getMinCorner().getX(), b.getMinCorner().getX());
    const float height = std::min(a.getMaxCorner().getY(), b.getMaxCorner().getY()) -
                         std::max(a.getMinCorner().getY(), b.getMinCorner().getY());
    return width > 0.0f && height > 0.0f ? width * height : 0.0f;
}

// Absolute coordinates, so that components with different parents can be compared.
Box boxOf(const orvek::gui::Component& component) {
    const Vector& at = component.getAbsolutePosition();
    return Box(at, at + component.getStoredDimension());
}

// Boxes that do not meet leave no width or no height between the corners; collectShown tests for
// that before it uses the result.
Box cut(const Box& box, const Box& clip) {
    Vector low = box.getMinCorner();
    Vector high = box.getMaxCorner();
    low.maxComponents(clip.getMinCorner());
    high.minComponents(clip.getMaxCorner());
    return Box(low, high);
}

// The boxes of what a component shows in GUI pixels: its shown components
// that hold none of their own (a label, a picture, a button's caption, a
// list row's text), each cut to the boxes around it, so that rows scrolled
// out of a list count for nothing, and an empty list or a frame for nothing.
void collectShown(const orvek::gui::Component& component, const Box& clip, std::vector<Box>& shown) {
    // Ends the whole branch: the children of a hidden container are not visited, whatever their
    // own state.
    if (!component.isVisible()) {
        return;
    }
    const Box box = cut(boxOf(component), clip);
    // Nothing of it is left inside the clip, and its children would be cut to the same empty box,
    // so the branch is skipped.
    if (box.getMaxCorner().getX() <= box.getMinCorner().getX() ||
        box.getMaxCorner().getY() <= box.getMinCorner().getY()) {
        return;
    }
    if (const auto* container = dynamic_cast<const orvek::gui::Container*>(&component)) {
        for (const orvek::gui::Component* child : container->getChildren()) {
            collectShown(*child, box, shown);
        }
        return;
    }
    // A skinned surface is a frame or a background, not something shown.
    if (dynamic_cast<const orvek::gui::Surface*>(&component) == nullptr) {
        shown.push_back(box);
    }
}

} // namespace

// Builds the text and the button row, then subscribes to the world, to the HUD's windows and to
// the panel itself. The windows should exist by now: one that is null is passed over, and nothing
// else here subscribes to it later.
TipPanel::TipPanel(WorldHUD& hud)
    : orvek::gui::Panel(hud.getGUI(), Vector(0.0f, 0.0f), Vector(WIDTH, HEIGHT),
                        hud.getScreen().getWorld().getLanguageManager().get("GUI/Tip"),
                        std::make_unique<orvek::gui::FlowLayout>(orvek::core::Alignment::TOP_LEFT, orvek::gui::Layout::GAP_DEFAULT)),
      hud(hud) {
    const orvek::core::LanguageManager& language = hud.getScreen().getWorld().getLanguageManager();
    const float buttonHeight = orvek::gui::Button::getDefaultDimension().getY();
    const Vector content = getContent().getDimension();
    textField = addChild(getFactory().createTextField());
    // The text leaves 8 pixels more than a button's height, and the row takes 4 of them: with a
    // content height of 150 and buttons of 30, the text gets 112 and the row 34, with 4 to spare.
    textField->setDimension(content - Vector(0.0f, buttonHeight + 8.0f));
    highlight = std::make_unique<tarsune::client::gui::Highlight>(getGUI());
    buttonRow = addChild(getFactory().createLayoutContainer(
        getFactory().createFlowLayout(orvek::core::Alignment::BOTTOM_RIGHT, orvek::gui::Layout::GAP_DEFAULT)));
    buttonRow->setDimension(Vector(content.getX(), buttonHeight + 4.0f));
    okButton = buttonRow->addChild(getFactory().createButton(orvek::video::Text(language.get("GUI/OK"))));
    okButton->addReceiver(this);
    disableButton = buttonRow->addChild(getFactory().createButton(orvek::video::Text(language.get("GUI/DisableTips"))));
    disableButton->setHint(orvek::video::Text(language.get("GUI/DisableTipsHint")), true);
    disableButton->addReceiver(this);
    // A caption longer than the skin's button (the German one) widens it
    // rather than being cut; the row lines the buttons up again.
    const Vector standard = disableButton->getDimension();
    // Auto size is on just long enough to measure the caption, and off again before the wider of
    // the two widths is set by hand.
    disableButton->setAutoSize(true);
    const float fitting = disableButton->getDimension().getX();
    disableButton->setAutoSize(false);
    disableButton->setDimension(Vector(std::max(standard.getX(), fitting), standard.getY()));
    buttonRow->reposition();
    setStayOnTop(true);

    hud.getScreen().getWorld().addReceiver(this);
    const std::initializer_list<orvek::core::Messenger*> sources = {
        hud.getCityHUD(),       hud.getMapHUD(),         hud.getCompendiumPanel(), hud.getEconomyPanel(),
        hud.getReportPanel(),   hud.getResearchPanel(),  hud.getWorkshopPanel()};
    for (orvek::core::Messenger* source : sources) {
        if (source != nullptr) {
            source->addReceiver(this);
        }
    }
    addReceiver(this);
}

// Ends the highlight before the other members and the base class are destroyed, whatever the order
// of the members.
TipPanel::~TipPanel() {
    highlight.reset();
}

// The settings key that remembers a tip as shown; tip 7 gives Tip7Shown.
std::string TipPanel::flagOf(unsigned int tip) {
    return "Tip" + orvek::core::toString(tip) + "Shown";
}

// Finds the home of the panel, centred below the top bar, in the parent's coordinates. The move is
// added to what the base's align sets, so home can be read only after both. The place beside a
// subject is left to the next update with a tip on view, through placeDue.
void TipPanel::align() {
    orvek::gui::Panel::align(orvek::core::Alignment::TOP_CENTER);
    orvek::gui::Container* top = hud.getTopBar();
    const float height = top != nullptr ? top->getDimension().getY() : WorldHUD::BAR_GIVEN_HEIGHT;
    move(Vector(0.0f, height + BELOW_TOP_BAR));
    home = getPosition();
    placeDue = true;
}

// A tip without a subject gets the same box each time, so update sees no movement for it.
Box TipPanel::subjectBox() const {
    return displayedTip.subject != nullptr ? boxOf(*displayedTip.subject) : Box(Vector(), Vector());
}

// Chooses where the panel stands. A tip without a subject goes home, a panel dragged by the player
// stays beside its window as it is, and otherwise many places are tried and the one that hides
// least is taken. The search works in absolute coordinates; only the result is turned back into
// the parent's.
void TipPanel::place() {
    // This and the recorded box are set ahead of the early return, or update would call place
    // again every frame.
    placeDue = false;
    placedBeside = subjectBox();
    const orvek::gui::Component* subject = displayedTip.subject;
    if (subject == nullptr || placedByHand) {
        if (subject == nullptr && getPosition() != home) {
            setPosition(home);
        }
        logPlace();
        return;
    }
    const Vector offset = getParent() != nullptr ? getParent()->getAbsolutePosition() : Vector();
    const Vector size = getStoredDimension();
    const Vector start = offset + home;
    const orvek::gui::Container* bottomBar = hud.getBottomBar();
    // The lowest top edge that keeps the panel clear of the bottom bar. For a HUD of height 1080
    // at offset 0, a bar of 100 and a panel of 202, it is 1080 - 100 - 3 - 202 = 775.
    const float bottom = offset.getY() + hud.getStoredDimension().getY() -
                         (bottomBar != nullptr ? bottomBar->getStoredDimension().getY() : WorldHUD::BAR_GIVEN_HEIGHT) -
                         BELOW_TOP_BAR - size.getY();
    const float right = offset.getX() + hud.getStoredDimension().getX() - size.getX();
    const Box window = boxOf(*subject);
    // A subject that is not a Panel has no header to keep free, and covering its area costs
    // nothing by itself; only its shown components count.
    const auto* panel = dynamic_cast<const orvek::gui::Panel*>(subject);
    std::optional<Box> header;
    if (panel != nullptr && panel->getTitleLabel() != nullptr) {
        const orvek::gui::Label& title = *panel->getTitleLabel();
        // The full width of the window from its top down to the lower edge of the title: a window
        // at 100 with a title at 6 and 24 high has a header that ends at 130.
        header = Box(window.getMinCorner(),
                     Vector(window.getMaxCorner().getX(), window.getMinCorner().getY() + title.getPosition().getY() +
                                                             title.getStoredDimension().getY()));
    }
    // What the window shows, and what the map's panels beside it show (the
    // minimap, the turn button, the selection).
    std::vector<Box> shown;
    collectShown(*subject, window, shown);
    if (const map::MapHUD* map = hud.getMapHUD(); map != nullptr && map->isVisible()) {
        collectShown(*map, boxOf(hud), shown);
    }

    // The places tried: a grid over the room between the bars, and the places
    // beside, above and below the window and its header.
    std::vector<float> xs = {start.getX(), offset.getX(), right,
                             window.getMinCorner().getX() - BELOW_TOP_BAR - size.getX(),
                             window.getMaxCorner().getX() + BELOW_TOP_BAR};
    std::vector<float> ys = {start.getY(), bottom, window.getMinCorner().getY() - BELOW_TOP_BAR - size.getY(),
                             window.getMaxCorner().getY() + BELOW_TOP_BAR};
    if (header) {
        ys.push_back(header->getMaxCorner().getY() + BELOW_TOP_BAR);
    }
    // The grid stops short of the right edge, which is already in the list: with an offset of 0
    // and a right of 1500 the last step is 1496, and 1500 comes from above. The rows do the same
    // with bottom.
    for (float x = offset.getX(); x < right; x += PLACE_STEP) {
        xs.push_back(x);
    }
    for (float y = start.getY(); y < bottom; y += PLACE_STEP) {
        ys.push_back(y);
    }
    // What a place costs, compared field by field and not summed: first the shown content it
    // hides, then the part of the window it covers, then its squared distance from home. A place
    // of 0, 500, 9 beats one of 1, 0, 0.
    struct Cost {
        float shown;
        float window;
        float distance;
        bool operator<(const Cost& other) const {
            return std::tie(shown, window, distance) < std::tie(other.shown, other.window, other.distance);
        }
    };
    // Stays empty if no place passes the tests, as in a HUD smaller than the panel; the panel then
    // stands at its home.
    std::optional<Cost> best;
    Vector bestAt = start;
    for (float y : ys) {
        // The places next to the window are listed without regard to the room there; one that
        // would reach over a bar or past the side of the HUD is dropped here.
        if (y < start.getY() || y > bottom) {
            continue;
        }
        for (float x : xs) {
            if (x < offset.getX() || x > right) {
                continue;
            }
            const Box own(Vector(x, y), Vector(x, y) + size);
            // Covering the header rules a place out altogether, however little else it would hide.
            if (header && overlap(own, *header) > 0.0f) {
                continue;
            }
            // Of two places that hide nothing, the one more beside the window.
            Cost cost{0.0f, panel != nullptr ? overlap(own, window) : 0.0f,
                      (x - start.getX()) * (x - start.getX()) + (y - start.getY()) * (y - start.getY())};
            // Areas are added box by box, so where shown boxes lie over one another the shared
            // part counts more than once.
            for (const Box& box : shown) {
                cost.shown += overlap(own, box);
            }
            // Strictly less, so of equal places the first one tried is kept; the home coordinates
            // head both lists.
            if (!best || cost < *best) {
                best = cost;
                bestAt = Vector(x, y);
            }
        }
    }
    const Vector at = bestAt - offset;
    if (at != getPosition()) {
        setPosition(at);
    }
    logPlace();
}

// Reads displayed, so display has to set that before it calls place.
void TipPanel::logPlace() const {
    const Vector& at = getAbsolutePosition();
    ORVEK_DEBUG("Tip placed: " + orvek::core::toString(displayed) + " at " +
                orvek::core::toString(std::lround(at.getX())) + " " + orvek::core::toString(std::lround(at.getY())));
}

// Also false without a core or a settings manager, which lets showTip and refresh ask this before
// they call isShown.
bool TipPanel::areTipsOn() const {
    const orvek::core::Core* core = getCore();
    const orvek::core::ConfigManager* settings = core != nullptr ? core->getConfigManager() : nullptr;
    // A settings table without the tip settings (a bare engine core) shows none.
    return settings != nullptr && settings->contains("ShowTips") != nullptr && settings->getBool("ShowTips");
}

// Needs a core with settings. A flag that the settings do not have counts as not shown.
bool TipPanel::isShown(unsigned int tip) const {
    const orvek::core::ConfigManager& settings = *getCore()->getConfigManager();
    return settings.contains(flagOf(tip)) != nullptr && settings.getBool(flagOf(tip));
}

// A tip with a subject depends on that window alone; one without a subject is a tip of the map.
// The answer changes as windows open and close, so refresh asks it for the tip on view as well as
// for those waiting.
bool TipPanel::canShowNow(const Tip& tip) const {
    if (tip.subject != nullptr) {
        return tip.subject->isVisible();
    }
    // A tip of the map does not cover a window, the city screen or a dialog.
    const city::CityHUD* city = hud.getCityHUD();
    return !hud.hasOpenWindow() && (city == nullptr || !city->isVisible());
}

// Looks at the windows and not at the settings: a waiting tip that refresh would drop because tips
// are off still counts.
bool TipPanel::hasTipToShow() const {
    return std::any_of(queue.begin(), queue.end(), [this](const Tip& tip) { return canShowNow(tip); });
}

// The way in for a tip. It is ignored if its number is out of range, tips are off, its flag is
// stored or it is on view already. A tip that is waiting is not queued twice and keeps its first
// container and subject: tip 24 queued by a turn's end stays a tip of the map when the compendium
// opens.
void TipPanel::showTip(const Tip& tip) {
    if (tip.tip >= TIP_COUNT || !areTipsOn() || isShown(tip.tip) || tip.tip == displayed) {
        return;
    }
    const bool waiting =
        std::any_of(queue.begin(), queue.end(), [&tip](const Tip& other) { return other.tip == tip.tip; });
    if (!waiting) {
        queue.push_back(tip);
    }
    refresh();
}

void TipPanel::display(const Tip& tip) {
    displayed = tip.tip;
    displayedTip = tip;
    // A drag holds only for the tip it was made on; the next one is placed afresh.
    placedByHand = false;
    const std::string key = "Tips/" + orvek::core::toString(tip.tip) + "Description";
    textField->set(orvek::video::Text(hud.getScreen().getWorld().getLanguageManager().get(key)), true);
    if (tip.container != nullptr) {
        highlight->attachTo(*tip.container);
        highlighted = tip.container;
    }
    // Placed before its flag is stored: whoever sees the flag finds the
    // tip's place in the log already.
    place();
    orvek::core::ConfigManager& settings = *getCore()->getConfigManager();
    // The flag is set when the tip appears, not when it is answered. An interrupted tip therefore
    // already counts as shown, and refresh needs resumable to bring it back.
    settings.set(flagOf(tip.tip), true);
    tarsune::client::gui::GUI::saveSettings(getGUI());
    ORVEK_DEBUG("Tip shown: " + orvek::core::toString(tip.tip));
    setVisible(true, true);
}

// Clears the state of the tip but leaves the panel visible, so the caller has to refresh or hide
// it afterwards. The argument changes only the line in the log.
void TipPanel::endDisplayed(bool answered) {
    if (displayed < TIP_COUNT) {
        // Answered (OK, Disable tips), or put away: gone with its window or
        // given way to one.
        ORVEK_DEBUG((answered ? "Tip closed: " : "Tip put away: ") + orvek::core::toString(displayed));
    }
    displayed = NONE;
    displayedTip = Tip{nullptr, NONE};
    highlight->detach();
    highlighted = nullptr;
}

// Brings the panel in line with the queue and the windows: drops tips whose window has closed,
// takes down a tip that may no longer show, then displays the first waiting one that may. Subjects
// are held as plain pointers and asked for their visibility here, so a window has to outlive its
// tips in the queue.
void TipPanel::refresh() {
    if (queue.empty() && displayed >= TIP_COUNT) {
        if (isVisible()) {
            setVisible(false, true);
        }
        return;
    }
    // The tips of a window that closed go; its next opening raises them again.
    queue.remove_if([](const Tip& tip) { return tip.subject != nullptr && !tip.subject->isVisible(); });
    // A displayed tip whose window has closed simply ends; its flag is stored, so it does not come
    // up again.
    if (displayed < TIP_COUNT && !canShowNow(displayedTip)) {
        if (displayedTip.subject == nullptr) {
            // A tip of the map gives way and comes back first.
            resumable.push_back(displayed);
            // Needs the entry in resumable as well, since its stored flag would otherwise have it
            // discarded in the loop below. The copy is made before endDisplayed clears
            // displayedTip.
            queue.push_front(displayedTip);
        }
        endDisplayed();
    }
    // Each pass takes one tip off the queue, so the loop ends when one is displayed or none is
    // left that may show. With tips switched off, it discards those that could show.
    while (displayed >= TIP_COUNT) {
        const auto next = std::find_if(queue.begin(), queue.end(), [this](const Tip& tip) { return canShowNow(tip); });
        if (next == queue.end()) {
            break;
        }
        // Copied, because the erase destroys the list's element.
        const Tip tip = *next;
        queue.erase(next);
        const auto resumed = std::find(resumable.begin(), resumable.end(), tip.tip);
        const bool again = resumed != resumable.end();
        if (again) {
            resumable.erase(resumed);
        }
        // Tips switched off or a flag set meanwhile (the settings dialog) end a waiting tip.
        if (areTipsOn() && (again || !isShown(tip.tip))) {
            display(tip);
        }
    }
    // Reached without a tip only if none followed, so the panel stays up from one tip to the next.
    if (displayed >= TIP_COUNT && isVisible()) {
        setVisible(false, true);
    }
}

// Ends the tip if it is on view, which lets the next one come up, or takes it off the queue if it
// is waiting. A waiting tip whose flag is stored is left alone: it is an interrupted tip of the
// map, or one that refresh discards when its turn comes.
void TipPanel::hideTip(unsigned int tip) {
    if (tip < TIP_COUNT && tip == displayed) {
        endDisplayed(true);
        refresh();
        return;
    }
    if (tip < TIP_COUNT && !isShown(tip)) {
        const auto found =
            std::find_if(queue.begin(), queue.end(), [tip](const Tip& other) { return other.tip == tip; });
        if (found != queue.end()) {
            queue.erase(found);
        }
    }
}

void TipPanel::update(unsigned int elapsed) {
    orvek::gui::Panel::update(elapsed);
    refresh();
    // Once the panel has been moved by hand this stays set until display clears it, even after the
    // drag has ended.
    placedByHand = placedByHand || isMove();
    if (displayed < TIP_COUNT) {
        // The HUD was aligned, or the window was dragged or resized under the tip.
        const Box now = subjectBox();
        // The search walks the shown components and the whole grid, so it runs only if the
        // subject's box differs from the one recorded or align asked for it.
        if (placeDue || now.getMinCorner() != placedBeside.getMinCorner() ||
            now.getMaxCorner() != placedBeside.getMaxCorner()) {
            place();
        }
    }
}

// Null without a bottom bar; the tip then shows without a highlight.
orvek::gui::Container* TipPanel::compendiumButton() const {
    BottomBar* bottom = hud.getBottomBar();
    return bottom != nullptr ? bottom->getCompendiumButton() : nullptr;
}

// The container is what gets highlighted, the subject the window the tip belongs to. They are
// independent: a tip of the map can highlight a bar, and a window's tip may highlight nothing.
void TipPanel::raise(unsigned int tip, orvek::gui::Container* container, const orvek::gui::Component* subject) {
    showTip(Tip{container, tip, subject});
}


// Sorts messages by their sender, after the base class has had them. The buttons, the world and
// the map are dealt with first; what passes them matters only when a window is shown or hidden.
void TipPanel::onMessage(const orvek::core::Message& message) {
    orvek::gui::Panel::onMessage(message);
    const orvek::core::Messenger* sender = message.getSender();
    const unsigned int type = message.getType();
    if (sender == okButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            if (displayed < TIP_COUNT) {
                hideTip(displayed);
            } else {
                refresh();
            }
        }
        return;
    }
    if (sender == disableButton) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            // Waiting and interrupted tips go too, so none of them returns by itself when tips are
            // switched on again. Those never displayed keep their flags unset and can be raised
            // anew.
            queue.clear();
            resumable.clear();
            endDisplayed(true);
            setVisible(false, true);
            orvek::core::ConfigManager& settings = *getCore()->getConfigManager();
            settings.set("ShowTips", false);
            tarsune::client::gui::GUI::saveSettings(getGUI());
        }
        return;
    }
    if (sender == &hud.getScreen().getWorld()) {
        onWorldMessage(message);
        return;
    }
    if (sender == hud.getMapHUD()) {
        if (type == orvek::gui::MessageType::ACTIVATED) {
            onUnitSelected();
        }
        return;
    }
    // The panel receives its own messages, and refresh is what shows and hides it; without the
    // test of the sender, each such change would call refresh again.
    if (sender == this || (type != orvek::gui::MessageType::SHOWN && type != orvek::gui::MessageType::HIDDEN)) {
        return;
    }
    // A window opened or closed: the tips of a closed window go, and a tip
    // of the map waits or comes back.
    refresh();
    const bool shown = type == orvek::gui::MessageType::SHOWN;
    if (sender == hud.getCityHUD()) {
        if (shown) {
            onCityShown();
        } else {
            // Raised as the city screen closes and without a subject, so it is a tip of the map.
            raise(21);
        }
    } else if (sender == hud.getCompendiumPanel()) {
        if (shown) {
            raise(24, compendiumButton(), hud.getCompendiumPanel());
        }
    } else if (sender == hud.getEconomyPanel()) {
        if (shown) {
            raise(16, nullptr, hud.getEconomyPanel());
        }
    } else if (sender == hud.getReportPanel()) {
        // The tip on reports speaks of the open one.
        if (shown) {
            raise(9, nullptr, hud.getReportPanel());
        }
    } else if (sender == hud.getResearchPanel()) {
        if (shown) {
            raise(20, nullptr, hud.getResearchPanel());
        }
    } else if (sender == hud.getWorkshopPanel()) {
        if (shown) {
            // Both are queued at once; the second comes up when the first is answered, if the
            // window is still open.
            raise(6, nullptr, hud.getWorkshopPanel());
            raise(17, nullptr, hud.getWorkshopPanel());
        }
    }
}

// Raises the tips that follow from the game itself, once there is a controlling player. The
// message's data is an untyped pointer, cast according to the message's type.
void TipPanel::onWorldMessage(const orvek::core::Message& message) {
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (!world.hasController()) {
        return;
    }
    const tarsune::world::Player& controller = world.getController();
    switch (message.getType()) {
    case tarsune::world::WorldMessage::CITY_CHANGED: {
        const auto* city = static_cast<const tarsune::world::City*>(message.getData());
        // Only a change to one of the player's own cities counts, and only from the second city
        // on.
        if (city != nullptr && city->getPlayer() == &controller && controller.getCities().size() > 1) {
            raise(11, hud.getTopBar());
            raise(18);
        }
        break;
    }
    case tarsune::world::WorldMessage::EVENT_CREATED: {
        const auto* event = static_cast<const tarsune::world::Event*>(message.getData());
        // The receiver is a signed number, so the player's ID is cast to match; events meant for
        // others raise nothing.
        if (event == nullptr || event->getReceiver() != static_cast<int>(controller.getID())) {
            break;
        }
        if (event->getType() == tarsune::world::Event::DiscoveredOperationType) {
            raise(12);
        } else if (event->getType() == tarsune::world::Event::OutOfResource) {
            raise(8, hud.getTopBar());
        }
        break;
    }
    case tarsune::world::WorldMessage::PROCESSING_FINISHED: {
        const unsigned int turn = world.getParameters().getTurn();
        // Raised from turn 25 on, after every processing; showTip ignores the repeats once the
        // flag is stored. Opening the compendium raises the same tip earlier.
        if (turn > 24) {
            raise(24, compendiumButton());
        }
        if (turn >= tarsune::world::Statistics::VICTORY_PROGRESS_TURN_MODIFIER) {
            raise(19, hud.getBottomBar());
        }
        // Operations the player has in turn 1 do not raise the tip; the first chance is turn 2.
        if (turn > 1 && !controller.getOperations().empty()) {
            map::MapHUD* map = hud.getMapHUD();
            raise(13, map != nullptr ? map->getOperationsPanel() : nullptr);
        }
        break;
    }
    default:
        break;
    }
}

// Called on a message from the map HUD, which therefore exists here. One unit can raise several
// tips, queued in the order below: a damaged unit that cannot move brings 15 and then 14.
void TipPanel::onUnitSelected() {
    map::MapHUD& map = *hud.getMapHUD();
    const tarsune::world::Unit* unit = map.getSelectedUnit();
    if (unit == nullptr) {
        raise(10);
        return;
    }
    tarsune::world::World& world = hud.getScreen().getWorld();
    if (unit->isDestroyed() || !world.hasController() || unit->getPlayer() != &world.getController()) {
        return;
    }
    const tarsune::world::UnitType* type = unit->getType();
    // One of these three at most: a colonizer or former gets the tip of its category even if its
    // power is above 1.
    if (type != nullptr && type->getCategory() == tarsune::world::UnitType::COLONIZER) {
        raise(0);
    } else if (type != nullptr && type->getCategory() == tarsune::world::UnitType::FORMER) {
        raise(7);
    } else if (unit->getPower() > 1.0) {
        raise(1);
    }
    if (!unit->canMove()) {
        raise(15);
    }
    if (unit->getHealth() < 1.0) {
        raise(14);
    }
    const tarsune::world::Territory* territory = unit->getTerritory();
    // Takes three or more selectable units in the territory.
    if (territory != nullptr && territory->getSelectableControllerUnits().size() > 2) {
        raise(23, map.getArmyPanel());
    }
}

// The tips of the city screen, all with it as their subject: those not reached by the time it
// closes leave the queue and are raised again at the next opening.
void TipPanel::onCityShown() {
    city::CityHUD& cityHUD = *hud.getCityHUD();
    const tarsune::world::City* city = cityHUD.getCity();
    if (city == nullptr) {
        return;
    }
    raise(2, cityHUD.getProductionOptionsPanel(), &cityHUD);
    if (city->getPopulation() > 1) {
        raise(3, cityHUD.getPopulationPanel(), &cityHUD);
    }
    const tarsune::world::ProductionQueue& queue = city->getProductionQueue();
    // The test for an empty queue has to come first, as the price check reads its first item.
    if (!queue.empty() && city->canPurchase(queue.at(0).getProducable())) {
        raise(4, cityHUD.getProductionQueuePanel(), &cityHUD);
    }
    if (city->getBuildings().size() > 1) {
        raise(5, cityHUD.getBuildingsPanel(), &cityHUD);
    }
}

} // namespace tarsune::client::gui::world
