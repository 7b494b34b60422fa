/*
 * Parses a skin document into a property tree and answers lookups by key, with one skin at a time
 * reachable through a static pointer. Lookups without a default read the tree directly and throw;
 * those with a default go through a cache of texts, filled on first use and emptied by each
 * successful load. The mutex guards that cache and the swap of the tree.
 */
#include "engine/GUI/Skin.h"

#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Logger.h"
#include "engine/Core/XMLReader.h"

namespace orvek::gui {

// A plain pointer that owns nothing; bind overwrites it, and the destructor clears it only if it
// still points to the skin being destroyed.
Skin* Skin::active = nullptr;

namespace {

// The document's root element is part of each path: "button.background" becomes
// "skin.button.background".
std::string skinPath(const std::string& key) {
    return "skin." + key;
}

} // namespace

// A file that cannot be opened fails in the resource's own constructor; it
// is reported like every other read error.
Skin::Skin(const std::string& name, const std::string& filePath) try
    : Resource(name, filePath), tree(std::make_unique<Tree>()) {
    load();
} catch (const orvek::core::Exception&) {
    throw;
} catch (const std::exception& error) {
    ORVEK_THROW(std::string(error.what()));
}

Skin::Skin(const std::string& name, unsigned char* address, unsigned int size)
    : Resource(name, address, size), tree(std::make_unique<Tree>()) {
    load();
}

Skin::~Skin() {
    if (active == this) {
        active = nullptr;
    }
}

void Skin::load() {
    // Parsing fills a local tree, so a read error leaves the present tree and its cached texts
    // untouched.
    Tree loaded;
    try {
        if (getMedium() == MEDIUM_DISK) {
            orvek::core::XMLReader::readFile(getPath(), loaded, boost::property_tree::xml_parser::no_comments);
        } else if (getMedium() == MEDIUM_MEMORY) {
            // The view takes its length from the memory size, so building it needs no terminating
            // zero.
            const std::string_view text(reinterpret_cast<const char*>(getMemoryAddress()), getMemorySize());
            orvek::core::XMLReader::readText(text, loaded, 0, "<unspecified file>");
        }
    } catch (const orvek::core::Exception&) {
        throw;
    } catch (const std::exception& error) {
        ORVEK_THROW(error.what());
    }
    std::lock_guard<std::mutex> lock(textsMutex);
    tree->swap(loaded);
    // The remembered texts, including the remembered gaps, belong to the replaced document.
    texts.clear();
}

void Skin::bind() {
    active = this;
}

Skin& Skin::getActive() {
    if (active == nullptr) {
        ORVEK_THROW("No skin bound.");
    }
    return *active;
}

bool Skin::isBound() {
    return active != nullptr;
}

// A missing path and a failed conversion both arrive as standard exceptions and leave as the
// engine's own.
template <typename T>
T Skin::getValue(const std::string& key) const {
    try {
        return tree->get<T>(skinPath(key));
    } catch (const std::exception& error) {
        ORVEK_THROW(error.what());
    }
}

template <typename T>
T Skin::getValue(const std::string& key, const T& defaultValue) const {
    const std::optional<std::string> text = getText(key);
    if (!text) {
        return defaultValue;
    }
    // The tree's own conversion of an element's text.
    const boost::optional<T> value = typename boost::property_tree::translator_between<std::string, T>::type().get_value(*text);
    // Text that does not convert as a whole counts as missing: "12px" read as a float gives the
    // default.
    return value ? *value : defaultValue;
}

std::optional<std::string> Skin::getText(const std::string& key) const {
    std::lock_guard<std::mutex> lock(textsMutex);
    const auto known = texts.find(key);
    if (known != texts.end()) {
        return known->second;
    }
    std::optional<std::string> text;
    if (const auto child = std::as_const(*tree).get_child_optional(skinPath(key))) {
        text = child->data();
    }
    // A missing key is stored too, as an empty optional, so asking again for an absent attribute
    // also skips the walk through the tree.
    texts.emplace(key, text);
    return text;
}

orvek::core::Color Skin::getDisabledColor() {
    if (active == nullptr) {
        return orvek::core::Color::DARKGRAY;
    }
    const std::string text = active->getValue<std::string>("disabled.<xmlattr>.color", "");
    // An empty attribute is treated like a missing one and gives no warning.
    if (text.empty()) {
        return orvek::core::Color::DARKGRAY;
    }
    try {
        return orvek::core::Color(text);
    } catch (const std::exception& error) {
        ORVEK_WARNING("The skin's colour of disabled widgets \"" + text + "\" is no colour: " + error.what());
        return orvek::core::Color::DARKGRAY;
    }
}

// The box carries four widths, not a rectangle: left 4, right 6, top 2 and bottom 8 give the
// corners (4, 2) and (6, 8), so its extent means nothing.
orvek::core::Box Skin::getMargin(const std::string& key) const {
    const float left = getValue<float>(key + ".<xmlattr>.leftMargin");
    const float right = getValue<float>(key + ".<xmlattr>.rightMargin");
    const float top = getValue<float>(key + ".<xmlattr>.topMargin");
    const float bottom = getValue<float>(key + ".<xmlattr>.bottomMargin");
    return orvek::core::Box(orvek::core::Vector(left, top, 0.0f, 1.0f), orvek::core::Vector(right, bottom, 0.0f, 1.0f));
}

// The template bodies are visible only in this source file, so other files can link only to the
// types instantiated here; a new value type needs its own line for each form it uses.
template float Skin::getValue<float>(const std::string&) const;
template std::string Skin::getValue<std::string>(const std::string&) const;
template unsigned int Skin::getValue<unsigned int>(const std::string&) const;
template float Skin::getValue<float>(const std::string&, const float&) const;
template std::string Skin::getValue<std::string>(const std::string&, const std::string&) const;
template unsigned int Skin::getValue<unsigned int>(const std::string&, const unsigned int&) const;

} // namespace orvek::gui
