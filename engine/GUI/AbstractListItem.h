#pragma once

#include <string>

#include "engine/GUI/ContentContainer.h"

namespace orvek::gui {

// The base of every entry of a list or drop list: a content container with a
// name (the key lists find and select items by; the first match wins), an
// untyped data pointer for the item's owner and an enabled flag.
class AbstractListItem : public ContentContainer {
public:
    AbstractListItem(GUI& gui, const std::string& name);
    AbstractListItem(const AbstractListItem& other);
    ~AbstractListItem() override;

    // Derived items override it for a drop list to show them.
    AbstractListItem* clone() const override;

    void* getData() const { return data; }
    const std::string& getName() const { return name; }

    virtual bool isEnabled() const { return enabled; }
    virtual void setEnabled(bool enabled);

protected:
    void* data = nullptr;

private:
    bool enabled = true;
    std::string name;
};

} // namespace orvek::gui
