/*
 * Rebuilds a row of icons and its caption from a number. The short refresh overloads feed the full
 * one, which drops the old icons, sets the caption, derives the spacing from the width the caption
 * leaves, adds the new icons and places the label last. That order matters, because the spacing
 * needs the label's new width and the label's place needs the last icon.
 */
#include "game/Client/GUI/IconsContainer.h"

#include <cmath>
#include <cstdlib>

#include "engine/Core/Alignment.h"
#include "engine/Core/Core.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/GUI/GUI.h"
#include "engine/GUI/GUIFactory.h"
#include "engine/GUI/Image.h"
#include "engine/GUI/Label.h"
#include "engine/GUI/LayoutContainer.h"
#include "engine/Video/Text.h"

namespace tarsune::client::gui {

using orvek::core::Vector;

IconsContainer::IconsContainer(orvek::gui::GUI& gui)
    : orvek::gui::Field(gui, Vector(0.0f, 0.0f), Vector(100.0f, 20.0f), nullptr) {
    setContentMargin(Vector(2.0f, 2.0f));
    auto ownedLabel = getFactory().createLabel(orvek::video::Text(""));
    label = ownedLabel.get();
    label->setWordCut(true);
    label->setStayOnTop(true);
    label->setStringStyle("<style name='Shadowed'/>");
    label->setInteractive(false);
    label->setAlignment(orvek::core::Alignment::CENTER_RIGHT);
    addChild(std::move(ownedLabel));
}

IconsContainer::~IconsContainer() = default;

void IconsContainer::setDimension(const Vector& dimension) { ContentContainer::setDimension(dimension); }

// Only the label changes at once; the icons are spaced for the new alignment at the next refresh.
void IconsContainer::setCaptionAlignment(unsigned int alignment) { label->setAlignment(alignment); }

// Ten icons of step 18 in a width of 100 exceed it by 80, so the spacing is 18 - 80 / 9, about
// 9.1, and the last icon starts at 82. A single icon keeps the full step, which also avoids
// dividing by zero. The products are 64-bit so that they cannot wrap.
double IconsContainer::getIconOffset(unsigned int count, unsigned int step, unsigned int width) {
    if (count > 1 && static_cast<unsigned long long>(count) * step > width) {
        const unsigned long long excess = static_cast<unsigned long long>(count) * step - width;
        return static_cast<double>(step) - static_cast<double>(excess) / static_cast<double>(count - 1);
    }
    return static_cast<double>(step);
}

// The rounded value becomes the spec's count, so a negative value gives red icons.
void IconsContainer::refresh(double value, const std::string& texture, const std::string& caption) {
    refresh(value, {IconSpec{orvek::core::Color::WHITE, static_cast<int>(std::isfinite(value) && std::fabs(value) < 1e9 ? std::lround(value) : 0), texture}}, caption);
}

// Copies are passed because the full refresh assigns to these same members. The stored counts stay
// as they were: with one spec of 3, a value of 5 still shows three icons.
void IconsContainer::refresh(double value) {
    const std::vector<IconSpec> specs = iconSpecs;
    const std::string text = caption;
    refresh(value, specs, text);
}

void IconsContainer::refresh(double value, const std::vector<IconSpec>& specs, const std::string& newCaption) {
    iconSpecs = specs;
    caption = newCaption;
    // A value out of any sensible range (or not a number) shows as nothing.
    const long long rounded = std::isfinite(value) && std::fabs(value) < 1e9 ? std::llround(value) : 0;
    for (orvek::gui::Image* icon : icons) {
        removeChild(icon);
        getGUI().registerForDeletion(icon);
    }
    icons.clear();
    // Only the magnitude counts here; an icon's red comes from its spec's sign. A negative
    // iconsMax means no limit.
    unsigned long long count = static_cast<unsigned long long>(std::llabs(rounded));
    if (iconsMax >= 0) {
        count = std::min<unsigned long long>(count, static_cast<unsigned long long>(iconsMax));
    }
    // Far more icons than any row could show cannot make the row allocate
    // without bound.
    const unsigned int n = static_cast<unsigned int>(std::min<unsigned long long>(count, 4096));
    icons.reserve(n);

    // An empty caption is replaced by the signed number or, with a maximum, by the capped count
    // and that maximum: a value of 7 with a maximum of 5 passes 5 and 5 to the text.
    std::string text = caption;
    if (text.empty()) {
        if (iconsMax < 0) {
            text = orvek::core::toString(static_cast<double>(rounded));
        } else {
            orvek::core::Formatter format(getCore()->getLanguageManager()->get("GUI/XOutOfY"));
            format % n % iconsMax;
            text = format.str();
        }
    }
    label->setCaption(orvek::video::Text(text), true);

    const bool followIcons = label->getAlignment() == orvek::core::Alignment::CENTER_RIGHT;
    const float contentWidth = std::trunc(getContent().getDimension().getX());
    float available = contentWidth < 0.0f ? 0.0f : contentWidth;
    // A caption that follows the icons takes its width and a gap of 4 from them. With a content
    // width of 96 and a label of 20, 72 is left; five icons of step 18 need 90, so the spacing
    // falls to 13.5.
    if (followIcons) {
        available = std::trunc(available - label->getDimension().getX() - 4.0f);
    }
    const unsigned int step = static_cast<unsigned int>(std::max(0.0f, std::trunc(iconSize.getX() + 2.0f)));
    // Below zero there is no width to squeeze into: the icons keep their step.
    iconOffset = available < 0.0f ? static_cast<double>(step)
                                  : getIconOffset(n, step, static_cast<unsigned int>(available));

    double x = 0.0;
    unsigned int i = 0;
    // i counts the icons of the current spec, and a spec with a count of zero is passed over. With
    // n = 5 and counts of 3 and 4, the row gets three of the first and two of the second.
    for (std::size_t spec = 0; icons.size() < n && spec < iconSpecs.size();) {
        if (i == static_cast<unsigned int>(std::abs(iconSpecs[spec].count))) {
            ++spec;
            i = 0;
            continue;
        }
        addIcon(Vector(static_cast<float>(std::round(x)), 0.0f), iconSpecs[spec]);
        x += iconOffset;
        ++i;
    }
    label->align(label->getAlignment());
    if (followIcons) {
        // The label starts 4 after the right edge of the last icon, not after its spacing, which
        // may be smaller than the icon. Without icons it starts at 4; align has already set the
        // height that is kept.
        double position = x + 4.0;
        if (!icons.empty()) {
            position = (x - iconOffset) + icons.back()->getDimension().getX() + 4.0;
        }
        label->setPosition(Vector(static_cast<float>(std::round(position)), label->getPosition().getY()));
    }
}

// The vector keeps a bare pointer while the container takes the icon over; the next refresh
// removes it with the rest.
void IconsContainer::addIcon(const Vector& position, const IconSpec& spec) {
    auto ownedIcon = getFactory().createImage(position, iconSize, spec.texture);
    orvek::gui::Image* icon = ownedIcon.get();
    icon->setInteractive(false);
    icon->setColor(spec.count < 0 ? orvek::core::Color::RED : spec.color);
    icons.push_back(icon);
    addChild(std::move(ownedIcon));
}

} // namespace tarsune::client::gui
