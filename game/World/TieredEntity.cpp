/*
 * Loads the common data of an entity with a tier from XML and builds the marked-up texts that
 * present it. readPlainFile reads the root element and passes its children one at a time to load,
 * which fills the fields; the getters only read them afterwards. Names, descriptions and
 * properties are looked up under the key from getLanguageKey, and getHint and getInfo join them,
 * leaving out empty parts along with their line breaks.
 */
#include "game/World/TieredEntity.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/DataReader.h"
#include "game/World/WorldParameters.h"

namespace tarsune::world {

const unsigned int TieredEntity::TIER_COUNT = 3;
const unsigned int TieredEntity::SUB_TIER_COUNT = 3;
// Has to stay the product of the two counts above, 3 x 3, because getTotalTier numbers the steps
// from 0 to 8.
const unsigned int TieredEntity::TOTAL_TIER_COUNT = 9;

const orvek::core::Color TieredEntity::TIER_0_COLOR(1.0f, 1.0f, 1.0f, 1.0f);
const orvek::core::Color TieredEntity::TIER_1_COLOR(0.5f, 0.5f, 1.0f, 1.0f);
const orvek::core::Color TieredEntity::TIER_2_COLOR(0.75f, 0.75f, 0.33f, 1.0f);

// Entities of equal cost are equivalent in this order, so a std::set sorted by it would keep just
// one of them.
bool TieredEntity::LessByCost::operator()(const TieredEntity* a, const TieredEntity* b) const {
    return a->getCost(parameters, player) < b->getCost(parameters, player);
}

// These values last when the root element has no attributes, as load then gets no attribute child
// to read.
TieredEntity::TieredEntity(orvek::core::LanguageManager& languageManager, const std::string& name,
                           const std::string& path)
    : orvek::core::Resource(name, path),
      cost(0.0),
      discoverable(false),
      forward(true),
      hidden(false),
      languageManager(languageManager),
      producable(true),
      subTier(0),
      tier(0) {}

TieredEntity::~TieredEntity() = default;

void TieredEntity::load(const std::pair<const std::string, boost::property_tree::ptree>& element) {
    try {
        const std::string& tag = element.first;
        if (tag == "attributes") {
            // Cleared first, so a later attributes element replaces an earlier one instead of
            // adding to it.
            attributes.clear();
            for (const auto& child : element.second) {
                if (child.first != "attribute") {
                    ORVEK_THROW("Invalid tag: \"" + child.first + "\".");
                }
                attributes.insert(child.second.get<std::string>("<xmlattr>.name"));
            }
        } else if (tag == "modifiers") {
            modifiers.load(element.second);
        } else if (tag == "requirements") {
            requirements.load(element.second);
        } else if (tag == "<xmlattr>") {
            // Boost's XML reader stores an element's attributes in a child of this name, so the
            // root's own attributes arrive like one more tag. An attribute that is absent sets its
            // field back to the default given here.
            const boost::property_tree::ptree& root = element.second;
            cost = DataReader::getDouble(root, "cost", 0.0);
            discoverable = DataReader::getBool(root, "discoverable", false);
            discoveryTexture = DataReader::getString(root, "discoveryTexture", "Missing");
            hidden = DataReader::getBool(root, "hidden", false);
            icon = DataReader::getString(root, "icon", "");
            producable = DataReader::getBool(root, "producable", true);
            subTier = DataReader::getUnsignedInt(root, "subTier", 0);
            tier = DataReader::getUnsignedInt(root, "tier", 0);
        } else {
            ORVEK_THROW("Invalid tag: \"" + tag + "\".");
        }
    } catch (const std::exception& error) {
        // Errors from Boost, such as an attribute without a name, leave through the same macro as
        // the invalid tags above, with their text kept.
        ORVEK_THROW(error.what());
    }
}

const orvek::core::Color& TieredEntity::getColor() const {
    const unsigned int value = getTier();
    if (value == 0) {
        return TIER_0_COLOR;
    }
    if (value == 1) {
        return TIER_1_COLOR;
    }
    // Every tier from 2 upwards shares this colour, so a higher number is not an error here.
    return TIER_2_COLOR;
}

std::string TieredEntity::getColorTag() const {
    return "<style color='" + getColor().toString() + "'/>";
}

// Null parameters give the plain cost from the file. Otherwise the pace scales it: a cost of 40 at
// a pace modifier of 1.5 gives 60.
double TieredEntity::getCost(const WorldParameters* parameters, const Player* /*player*/) const {
    if (parameters == nullptr) {
        return cost;
    }
    return cost * parameters->getPaceModifier();
}

std::string TieredEntity::getDescription() const {
    // A description is optional: a missing text becomes an empty string.
    const std::string* text = languageManager.contains(getLanguageKey() + "Description");
    return text != nullptr ? *text : std::string();
}

std::string TieredEntity::getDisplayName() const {
    return languageManager.get(getLanguageKey());
}

// The short form of getInfo, without icon and description.
std::string TieredEntity::getHint(const WorldParameters* parameters, const Player* player) const {
    std::string text = "<style name='Large'/>" + getDisplayName() + "<style name='Default'/>";
    const std::string properties = getProperties();
    if (!properties.empty()) {
        text += "<br/>" + properties;
    }
    const std::string stats = getStats(parameters, player);
    if (!stats.empty()) {
        text += "<br/><br/>" + stats;
    }
    return text;
}

std::string TieredEntity::getIcon() const {
    return icon;
}

std::string TieredEntity::getInfo(const WorldParameters* parameters, const Player* player) const {
    // Width 0 leaves the width out of the tag. Without an icon the tag is empty, and the space
    // after it is dropped too.
    std::string text = getIconTag(0);
    if (!text.empty()) {
        text += " ";
    }
    text += "<style name='Heading'/>" + getDisplayName() + "<style name='Default'/>";
    const std::string properties = getProperties();
    if (!properties.empty()) {
        text += "<br/>" + properties;
    }
    const std::string stats = getStats(parameters, player);
    if (!stats.empty()) {
        text += "<br/><br/>" + stats;
    }
    const std::string description = getDescription();
    if (!description.empty()) {
        text += "<br/><br/>" + description;
    }
    return text;
}

std::string TieredEntity::getProperties() const {
    const std::string* text = languageManager.contains(getLanguageKey() + "Properties");
    return text != nullptr ? *text : std::string();
}

const Requirements& TieredEntity::getRequirements() const {
    return requirements;
}

std::string TieredEntity::getStats(const WorldParameters* /*parameters*/, const Player* /*player*/) const {
    return std::string();
}

unsigned int TieredEntity::getSubTier() const {
    return subTier;
}

unsigned int TieredEntity::getTier() const {
    return tier;
}

unsigned int TieredEntity::getTotalTier() const {
    // Tier 2 with sub-tier 1 gives 2 x 3 + 1 = 7. The numbers are unique only while subTier stays
    // below 3: tier 0 with sub-tier 3 would equal tier 1 with sub-tier 0.
    return tier * SUB_TIER_COUNT + subTier;
}

bool TieredEntity::isProducable() const {
    return producable;
}

std::string TieredEntity::getIconTag(const std::string& texture, const orvek::core::Color& color,
                                     unsigned int width) {
    std::string text = "<icon color='" + color.toString() + "' texture='" + texture + "'";
    if (width != 0) {
        text += " width='" + orvek::core::toString(width) + "'";
    }
    return text + "/>";
}

std::string TieredEntity::getIconTag(unsigned int width) const {
    const std::string texture = getIcon();
    if (texture.empty()) {
        return std::string();
    }
    return getIconTag(texture, getColor(), width);
}

std::string TieredEntity::getLanguageKey() const {
    return getDirectory() + getName();
}

boost::property_tree::ptree TieredEntity::readRootElement(const std::string& rootTag) const {
    boost::property_tree::ptree document;
    DataReader::readFile(getPath(), document);
    // Returns a copy, since document ends with this call. A root tag that is not there makes
    // get_child throw.
    return document.get_child(rootTag);
}

std::string TieredEntity::describeLoadError(const std::exception& error) const {
    return "\"" + getPath() + "\": " + error.what();
}

void TieredEntity::readPlainFile(const std::string& rootTag, const std::string* defaultImage) {
    const boost::property_tree::ptree root = readRootElement(rootTag);
    // A null default means the image is not touched at all, not even when the file names one.
    if (defaultImage != nullptr) {
        setImage(root.get<std::string>("<xmlattr>.image", *defaultImage));
    }
    for (const auto& child : root) {
        load(child);
    }
}

double TieredEntity::getUnitCostPercent() const {
    // Starts from a neutral 1, so the result is the change alone: 1.25 after both modifiers gives
    // 25, 0.9 gives -10 and no modifiers give 0.
    double value = 1.0;
    modifiers.modifyUnitCostMultiplier(value);
    modifiers.modifyUnitCost(value);
    return (value - 1.0) * 100.0;
}

// Sorts "None" first, the name in last at the end and the rest alphabetically. With last set to
// "Basic" the order is None, Alpha, Zeta, Basic. "None" is tested before last, so it stays in
// front even if last names it.
bool TieredEntity::isPartBefore(const std::string& name, const std::string& otherName, const std::string* last) {
    // Equal names are never before each other: the order stays a strict weak order.
    if (name == otherName) {
        return false;
    }
    if (name == "None") {
        return true;
    }
    if (otherName == "None") {
        return false;
    }
    if (last != nullptr && otherName == *last) {
        return true;
    }
    if (last != nullptr && name == *last) {
        return false;
    }
    return name < otherName;
}

} // namespace tarsune::world
