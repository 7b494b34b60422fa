/*
 * Keeps a list of timed labels over a unit. The add methods append an entry and switch progressive
 * mode on, update counts the time down, starts the fade and removes what has faded, and
 * refreshPosition turns the remaining time into a height above the unit.
 */
#include "game/Client/GUI/World/Overlay/FloatingOverlay.h"

#include "engine/Core/Formatter.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Label.h"
#include "engine/Video/Text.h"
#include "game/World/Territory.h"
#include "game/World/Unit.h"

namespace tarsune::client::gui::world {

using orvek::core::Vector;

Overlay::FloatingOverlay::FloatingOverlay(WorldHUD& hud, const tarsune::world::Unit& unit)
    : Overlay::OverlayEntity(hud, unit.getID()), unit(unit) {
    setDimension(Vector(100.0f, 300.0f));
}

void Overlay::FloatingOverlay::addEntry(const std::string& text, unsigned int offset) {
    auto ownedLabel = getFactory().createLabel(orvek::video::Text(text));
    orvek::gui::Label* label = ownedLabel.get();
    label->setCaption(orvek::video::Text(text), true);
    label->setBlendFactor(1.0);
    label->setBlendDuration(ENTRY_FADE);
    addChild(std::move(ownedLabel));
    entries.push_back(Entry{label, ENTRY_TIME, offset});
    // Stays on until update finds the list empty.
    setProgressive(true);
}

void Overlay::FloatingOverlay::addDamageEntry(double change) {
    const std::string style =
        change > 0.0 ? "<style name='Shadowed' color='Green'/>+" : "<style name='Shadowed' color='Red'/>";
    addEntry(style + orvek::core::Formatter::formatDecimal(change, 1, false), 0);
}

void Overlay::FloatingOverlay::addExperienceEntry(unsigned int ranks) {
    addEntry("<style name='Shadowed' color='Yellow'/>+" + std::to_string(ranks) +
                 " <icon texture='Attributes/Rank' color='Yellow'/>",
             EXPERIENCE_OFFSET);
}

// An entry ends in two stages. When its time runs out it is hidden but kept, and it is removed in
// a later call once its blend factor has reached 0, so even one very long step does not cut off
// the fade. Label and entry go together, which leaves no entry pointing at a removed label.
void Overlay::FloatingOverlay::update(unsigned int elapsed) {
    Overlay::OverlayEntity::update(elapsed);
    for (auto entry = entries.begin(); entry != entries.end();) {
        if (entry->timeLeft == 0) {
            if (entry->label->getBlendFactor() == 0.0) {
                removeChild(entry->label);
                entry->label->registerForDeletion();
                entry = entries.erase(entry);
                continue;
            }
        } else if (elapsed >= entry->timeLeft) {
            entry->timeLeft = 0;
            entry->label->setVisible(false, true);
        } else {
            entry->timeLeft -= elapsed;
            // The fade starts early enough to finish with the time: with 2000 ms left, a step of
            // 1600 leaves 400, which is within the 500 of the fade.
            if (entry->timeLeft <= entry->label->getBlendDuration()) {
                entry->label->setVisible(false, true);
            }
        }
        ++entry;
    }
    if (entries.empty()) {
        setProgressive(false);
    }
}

void Overlay::FloatingOverlay::refreshPosition() {
    Vector anchor;
    if (!unitPoint(unit, anchor)) {
        return;
    }
    Vector screen;
    if (!project(anchor, screen)) {
        return;
    }
    const Vector& dimension = getDimension();
    Vector position(screen.getX() - dimension.getX() * 0.5f, screen.getY() - dimension.getY(), screen.getZ());
    // The overlay must be placed before the loop, which subtracts its position from each label's.
    setPosition(position.roundComponents());
    const float height = static_cast<float>(tarsune::world::Territory::HEIGHT);
    for (Entry& entry : entries) {
        // The factor 0.0005 is one divided by ENTRY_TIME and has to change with it. With 2000 ms
        // left the rise is 0.4, with 1000 it is 0.5 and at the end 0.6.
        const float rise = (1.0f - static_cast<float>(entry.timeLeft) * 0.0005f) * 0.2f + 0.4f;
        Vector at;
        project(anchor + Vector(0.0f, height, height, 0.0f) * rise, at);
        const Vector& size = entry.label->getDimension();
        Vector placed(at.getX() + static_cast<float>(entry.offset) - size.getX() * 0.5f,
                      at.getY() - size.getY() * 0.5f, at.getZ());
        placed.roundComponents();
        // The projected point is in screen coordinates, while a child's position is relative to
        // the overlay.
        entry.label->setPosition(placed - getPosition());
    }
}

} // namespace tarsune::client::gui::world
