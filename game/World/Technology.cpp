/*
 * Reads one technology from its file and answers for its texts, icon, cost and score. The
 * constructor calls load(), which turns the category and reward names into numbers through two
 * fixed maps and hands the child elements to TieredEntity. The names are kept beside the numbers
 * because the icon and the category text are looked up by name. The text methods build on the
 * TieredEntity versions and add markup, and nothing in them changes the technology. The cell in
 * the research tree is not read here: it stays at (-1, -1) until setIndex() is called.
 */
#include "game/World/Technology.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "game/World/Player.h"
#include "game/World/Rounding.h"

namespace tarsune::world {

const std::string Technology::DIRECTORY = "Technologies/";
const std::string Technology::DEFAULT_IMAGE = "Reports/ResearchComplete/Technology";
const boost::unordered_map<std::string, unsigned int> Technology::CATEGORY_MAP = {
    {"Biology", Biology},         {"Chemistry", Chemistry}, {"Electronics", Electronics},
    {"Engineering", Engineering}, {"Mathematics", Mathematics}, {"Physics", Physics},
    {"Sociology", Sociology},     {"Strategy", Strategy},
};
const boost::unordered_map<std::string, unsigned int> Technology::REWARD_MAP = {
    {"Advancement", Advancement}, {"Armor", Armor}, {"Building", Building}, {"Device", Device},
    {"Operation", Operation},     {"Unit", Unit},   {"Weapon", Weapon},
};

Technology::Technology(orvek::core::LanguageManager& languageManager, const std::string& name,
                       const std::string& path)
    : TieredEntity(languageManager, name, path), category(0), index(-1.0f, -1.0f, 0.0f, 1.0f), reward(0) {
    setForwardAttributesAndModifiersToRequiredTechnologies(false);
    // Inside the constructor this virtual call runs Technology::load(). When it throws, no object
    // comes into being.
    load();
}

Technology::~Technology() = default;

void Technology::load() {
    try {
        const boost::property_tree::ptree root = readRootElement("technology");
        // get() without a default throws when the attribute is missing, so category and reward are
        // required while the image is optional.
        categoryName = root.get<std::string>("<xmlattr>.category");
        // The lookup is exact, so "physics" does not match "Physics". The throw below is caught at
        // the end of this method and gets the file's details there.
        const auto foundCategory = CATEGORY_MAP.find(categoryName);
        if (foundCategory == CATEGORY_MAP.end()) {
            ORVEK_THROW(getName() + ": Invalid category: \"" + categoryName + "\".");
        }
        category = foundCategory->second;
        setImage(root.get<std::string>("<xmlattr>.image", DEFAULT_IMAGE));
        rewardName = root.get<std::string>("<xmlattr>.reward");
        const auto foundReward = REWARD_MAP.find(rewardName);
        if (foundReward == REWARD_MAP.end()) {
            ORVEK_THROW(getName() + ": Invalid reward: \"" + rewardName + "\".");
        }
        reward = foundReward->second;
        // The property tree keeps the attributes as a child named "<xmlattr>", so
        // TieredEntity::load() receives that entry as well as the real elements.
        for (const auto& child : root) {
            TieredEntity::load(child);
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const std::string& Technology::getDirectory() const {
    return DIRECTORY;
}

std::string Technology::getHint(const WorldParameters* parameters, const Player* player) const {
    return TieredEntity::getHint(parameters, player) + "<br/><br/>" + getDescription();
}

std::string Technology::getIcon() const {
    return DIRECTORY + categoryName;
}

std::string Technology::getInfo(const WorldParameters* parameters, const Player* player) const {
    std::string text = TieredEntity::getInfo(parameters, player);
    // What a technology provides depends on what the player already has, so without a player the
    // text ends with the common part.
    if (player == nullptr) {
        return text;
    }
    text += "<br/><br/>" + getLanguageManager().get("GUI/Provides");
    // The test takes the technology out of the player's set and puts it back
    // as it was, so the player is the same afterwards.
    for (const TieredEntity* option :
         const_cast<Player*>(player)->getNewOptions(const_cast<Technology&>(*this))) {
        text += "<br/><icon texture='GUI/Bullet'/>" + option->getDisplayName();
    }
    return text;
}

// For Physics the key is "Technologies/PhysicsCategoryProperties", so each name in CATEGORY_MAP
// needs such a text.
std::string Technology::getProperties() const {
    return getLanguageManager().get(DIRECTORY + categoryName + "CategoryProperties");
}

std::string Technology::getStats(const WorldParameters* parameters, const Player* player) const {
    return "<icon texture='Resources/Research'/> " +
           orvek::core::toString(Rounding::halfAwayFromZero(getCost(parameters, player)));
}

// Column 0 costs 2 x 8 = 16, column 1 costs 2 x 12 = 24 and column 2 costs 2 x 22 = 44. The sum is
// formed in unsigned int before the conversion, which holds it for columns up to about 26,000.
double Technology::getCost(unsigned int column) {
    return static_cast<double>(2u * (3u * column * column + column + 8u));
}

double Technology::getScore(const std::map<std::string, double>& weights) const {
    double score = 0.0;
    getModifiers().modifyScore(score, weights);
    return score;
}

// Two technologies with the same display name count as equivalent, so a set ordered this way keeps
// one of them.
bool Technology::operator<(const Technology& other) const {
    return getDisplayName() < other.getDisplayName();
}

// The set compares addresses and does not own the entities.
bool Technology::addForwardingEntity(const TieredEntity& entity) {
    return forwardingEntities.insert(&entity).second;
}

} // namespace tarsune::world
