#pragma once

#include <list>
#include <string>

#include "game/Client/GUI/World/Overlay.h"

namespace orvek::gui {
class Label;
}

namespace tarsune::client::gui::world {

// The short notices that rise over a unit and fade: the power it lost or
// gained and the ranks it gained. Each notice stays 2 s, rising from 0.4 to
// 0.6 of a territory's height, and fades out during its last 500 ms.
class Overlay::FloatingOverlay : public Overlay::OverlayEntity {
public:
    static constexpr unsigned int ENTRY_TIME = 2000;
    static constexpr unsigned int ENTRY_FADE = 500;
    // How far to the right of the damage notices rank notices stand.
    static constexpr unsigned int EXPERIENCE_OFFSET = 40;

    struct Entry {
        orvek::gui::Label* label;
        unsigned int timeLeft;
        unsigned int offset;
    };

    FloatingOverlay(WorldHUD& hud, const tarsune::world::Unit& unit);
    ~FloatingOverlay() override = default;

    void addEntry(const std::string& text, unsigned int offset);
    void addDamageEntry(double change);
    void addExperienceEntry(unsigned int ranks);
    void update(unsigned int elapsed) override;
    void refreshPosition() override;

    const std::list<Entry>& getEntries() const { return entries; }

private:
    std::list<Entry> entries;
    const tarsune::world::Unit& unit;
};

} // namespace tarsune::client::gui::world
