#pragma once

#include <map>
#include <set>
#include <string>

#include <boost/unordered_map.hpp>

#include "engine/Core/Vector.h"
#include "game/World/TieredEntity.h"

namespace tarsune::world {

// One researchable item of the research tree, read from one file of
// "Technologies/" below "World/" (root element "technology"): a research
// category, the kind of content it unlocks, its cell in the research tree and
// a score for the computer players. Technologies never forward their names
// and modifiers to the technologies they require.
class Technology : public TieredEntity {
public:
    enum CATEGORY {
        Biology = 0,
        Chemistry = 1,
        Electronics = 2,
        Engineering = 3,
        Mathematics = 4,
        Physics = 5,
        Sociology = 6,
        Strategy = 7,
    };
    enum REWARD {
        Advancement = 0,
        Armor = 1,
        Building = 2,
        Device = 3,
        Operation = 4,
        Unit = 5,
        Weapon = 6,
    };

    static const std::string DIRECTORY;
    static const std::string DEFAULT_IMAGE;
    static const boost::unordered_map<std::string, unsigned int> CATEGORY_MAP;
    static const boost::unordered_map<std::string, unsigned int> REWARD_MAP;

    Technology(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~Technology() override;

    using TieredEntity::getCost;
    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const std::string& getDirectory() const override;
    std::string getHint(const WorldParameters* parameters, const Player* player) const override;
    // "Technologies/" and the category name, whatever the file says.
    std::string getIcon() const override;
    std::string getProperties() const override;
    // The common info; with a player also the "GUI/Provides" list of what the
    // technology makes available to it.
    std::string getInfo(const WorldParameters* parameters, const Player* player) const override;
    std::string getStats(const WorldParameters* parameters, const Player* player) const override;

    unsigned int getCategory() const { return category; }
    const std::string& getCategoryName() const { return categoryName; }
    unsigned int getReward() const { return reward; }
    const std::string& getRewardName() const { return rewardName; }
    const orvek::core::Vector& getIndex() const { return index; }
    void setIndex(const orvek::core::Vector& value) { index = value; }

    // The research cost of research-tree column t: 2 (3 t t + t + 8).
    static double getCost(unsigned int column);
    // The computer players' score: the score effects of the technology's own
    // modifiers with the strategy weights.
    double getScore(const std::map<std::string, double>& weights) const;
    // By display name, byte-wise.
    bool operator<(const Technology& other) const;

    // Records that an entity forwarded its attribute names and modifiers to
    // this technology; false when it had done so before.
    bool addForwardingEntity(const TieredEntity& entity);

private:
    unsigned int category;
    std::string categoryName;
    orvek::core::Vector index;
    unsigned int reward;
    std::string rewardName;
    std::set<const TieredEntity*> forwardingEntities;
};

} // namespace tarsune::world
