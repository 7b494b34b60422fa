#pragma once

#include <set>
#include <string>
#include <utility>

#include <boost/property_tree/ptree_fwd.hpp>

#include "engine/Core/Color.h"
#include "engine/Core/Resource.h"
#include "game/World/Modifiers.h"
#include "game/World/Requirements.h"

namespace orvek::core {
class LanguageManager;
}

namespace tarsune::world {

class Player;
class WorldParameters;

// The base of every content definition read from one XML file below
// "World/": tier and sub-tier, cost, attribute names, modifiers,
// requirements, icon and image, the hidden, discoverable and producable
// flags, and the texts built from the language table under the key of the
// type's folder and the definition's name.
class TieredEntity : public orvek::core::Resource {
public:
    static const unsigned int TIER_COUNT;
    static const unsigned int SUB_TIER_COUNT;
    static const unsigned int TOTAL_TIER_COUNT;

    static const orvek::core::Color TIER_0_COLOR;
    static const orvek::core::Color TIER_1_COLOR;
    static const orvek::core::Color TIER_2_COLOR;

    // Orders definitions by their cost for a player under parameters.
    struct LessByCost {
        const Player* player;
        const WorldParameters* parameters;
        bool operator()(const TieredEntity* a, const TieredEntity* b) const;
    };

    // Reads nothing; each concrete type's constructor reads its file.
    TieredEntity(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~TieredEntity() override;
    TieredEntity(const TieredEntity&) = delete;
    TieredEntity& operator=(const TieredEntity&) = delete;

    using orvek::core::Resource::load;
    // Reads one child of the root element: "attributes", "modifiers",
    // "requirements" or the root's attributes ("<xmlattr>"); anything else
    // throws "Invalid tag: ". Every error leaves as one orvek::core::Exception
    // of this function holding the caught error's text.
    void load(const std::pair<const std::string, boost::property_tree::ptree>& element);

    virtual const orvek::core::Color& getColor() const;
    virtual std::string getColorTag() const;
    virtual double getCost(const WorldParameters* parameters, const Player* player) const;
    virtual std::string getDescription() const;
    virtual const std::string& getDirectory() const = 0;
    virtual std::string getDisplayName() const;
    virtual std::string getHint(const WorldParameters* parameters, const Player* player) const;
    virtual std::string getIcon() const;
    virtual std::string getInfo(const WorldParameters* parameters, const Player* player) const;
    virtual std::string getProperties() const;
    virtual const Requirements& getRequirements() const;
    virtual std::string getStats(const WorldParameters* parameters, const Player* player) const;
    virtual unsigned int getSubTier() const;
    virtual unsigned int getTier() const;
    virtual unsigned int getTotalTier() const;
    virtual bool isProducable() const;

    static std::string getIconTag(const std::string& texture, const orvek::core::Color& color, unsigned int width);
    std::string getIconTag(unsigned int width) const;

    std::set<std::string>& getAttributes() { return attributes; }
    const std::set<std::string>& getAttributes() const { return attributes; }
    double getCost() const { return cost; }
    void setCost(double value) { cost = value; }
    bool isDiscoverable() const { return discoverable; }
    const std::string& getDiscoveryTexture() const { return discoveryTexture; }
    bool hasForwardAttributesAndModifiersToRequiredTechnologies() const { return forward; }
    void setForwardAttributesAndModifiersToRequiredTechnologies(bool value) { forward = value; }
    bool isHidden() const { return hidden; }
    const std::string& getImage() const { return image; }
    void setImage(const std::string& value) { image = value; }
    orvek::core::LanguageManager& getLanguageManager() const { return languageManager; }
    Modifiers& getModifiers() { return modifiers; }
    const Modifiers& getModifiers() const { return modifiers; }
    Requirements& getRequirements() { return requirements; }
    void setSubTier(unsigned int value) { subTier = value; }
    void setTier(unsigned int value) { tier = value; }

protected:
    // The language key: the type's folder and the definition's name.
    std::string getLanguageKey() const;
    // Reads the file at the resource's path and returns its root element,
    // which must be named rootTag (else the property tree's "No such node").
    boost::property_tree::ptree readRootElement(const std::string& rootTag) const;
    // The text an error of a file reader carries out of it: the file's path
    // and the caught error's text.
    std::string describeLoadError(const std::exception& error) const;
    // Reads a definition that has nothing of its own but the image: the root
    // element rootTag, its "image" attribute (defaultImage when absent, left
    // alone when defaultImage is null) and the common children. Errors pass
    // through: the caller's reader names itself and the file.
    void readPlainFile(const std::string& rootTag, const std::string* defaultImage);
    // The definition's own change of a unit's cost, in percent.
    double getUnitCostPercent() const;
    // The display order of unit parts by name: "None" first, then last
    // (when not null) at the end, the others by name.
    static bool isPartBefore(const std::string& name, const std::string& otherName, const std::string* last);

private:
    std::set<std::string> attributes;
    double cost;
    bool discoverable;
    std::string discoveryTexture;
    bool forward;
    bool hidden;
    std::string icon;
    std::string image;
    orvek::core::LanguageManager& languageManager;
    Modifiers modifiers;
    bool producable;
    Requirements requirements;
    unsigned int subTier;
    unsigned int tier;
};

} // namespace tarsune::world
