#pragma once

#include "engine/GUI/AbstractListItem.h"

namespace orvek::video {
class Text;
}

namespace orvek::gui {

class Label;

// The standard list entry: a row of an optional left caption, a centre
// caption that takes the remaining width (cut with "..." when too long) and
// an optional right caption set flush right. An auto-sized item is as high as
// its tallest caption.
class ListItem : public AbstractListItem {
public:
    ListItem(GUI& gui, const std::string& name, const orvek::video::Text& center, const orvek::video::Text& left,
             const orvek::video::Text& right);
    ListItem(const ListItem& other);
    ~ListItem() override;

    ListItem* clone() const override;

    virtual Label* getCenterLabel() { return centerLabel; }
    // Null while the left (right) caption was never set.
    virtual Label* getLeftLabel() { return leftLabel; }
    virtual Label* getRightLabel() { return rightLabel; }

    void setCenterCaption(const orvek::video::Text& caption);
    void setLeftCaption(const orvek::video::Text& caption);
    void setRightCaption(const orvek::video::Text& caption);

    // Greys the captions out while disabled.
    void setEnabled(bool enabled) override;
    void setDimension(const orvek::core::Vector& dimension) override;
    void applyAutoSize() override;

private:
    Label* createSideLabel(unsigned int alignment);

    Label* centerLabel = nullptr;
    Label* leftLabel = nullptr;
    Label* rightLabel = nullptr;
};

} // namespace orvek::gui
