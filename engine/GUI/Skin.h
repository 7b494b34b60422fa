#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Core/Box.h"
#include "engine/Core/Color.h"
#include "engine/Core/Resource.h"

namespace boost::property_tree {
template <class Key, class Data, class KeyCompare>
class basic_ptree;
}

namespace orvek::gui {

// The look of the widget set: one XML document with the root element "skin"
// whose attributes widgets read by key ("button.background.<xmlattr>.texture"
// is the texture attribute of skin/button/background). One skin is bound at a
// time; widgets read it through getActive when they are built. Destroying
// the bound skin unbinds it.
class Skin : public orvek::core::Resource {
public:
    // Both load at once; a read error leaves the constructor as an Exception.
    Skin(const std::string& name, const std::string& path);
    Skin(const std::string& name, unsigned char* address, unsigned int size);
    ~Skin() override;

    void load() override;
    virtual void bind();

    // Throws "No skin bound." when none is bound.
    static Skin& getActive();
    static bool isBound();

    // The value under "skin." + key; throws when it is missing or does not convert.
    template <typename T>
    T getValue(const std::string& key) const;
    // The value, or the default when it is missing or does not convert.
    template <typename T>
    T getValue(const std::string& key, const T& defaultValue) const;
    // The caption colour of disabled widgets: the bound skin's
    // "disabled.<xmlattr>.color" (a colour name or "rgba(" ... ")"); dark
    // grey without a bound skin or without the entry, and, with a warning,
    // for an entry that names no colour.
    static orvek::core::Color getDisabledColor();

    // Left and top in the minimum corner, right and bottom in the maximum
    // corner, read from the four margin attributes of the element at key;
    // each is required.
    orvek::core::Box getMargin(const std::string& key) const;

private:
    using Tree = boost::property_tree::basic_ptree<std::string, std::string, std::less<std::string>>;

    // The text under "skin." + key, or none; remembered by key, since widgets
    // of one kind are built by the hundred and each reads the same keys.
    std::optional<std::string> getText(const std::string& key) const;

    std::unique_ptr<Tree> tree;
    mutable std::mutex textsMutex;
    mutable std::unordered_map<std::string, std::optional<std::string>> texts;
    static Skin* active;
};

} // namespace orvek::gui
