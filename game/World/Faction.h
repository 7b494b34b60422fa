#pragma once

#include <string>
#include <vector>

#include "engine/Core/Color.h"
#include "game/World/TieredEntity.h"

namespace tarsune::world {

// What a player leads, read from one file of "Factions/" below "World/" (root
// element "faction"): its colour, aggressiveness, whether it is native, the
// leader's sex, parameters for the computer players and the natives'
// attacks, and the reports a native faction schedules. The leader's names,
// quote, theme and dialogue lines are language texts keyed by its name.
class Faction : public TieredEntity {
public:
    class AI {
    public:
        class AttackAgent {
        public:
            // Both bounds are required; a minimum above the maximum is refused.
            explicit AttackAgent(const boost::property_tree::ptree& element);
            unsigned int getInitialRestMax() const { return initialRestMax; }
            unsigned int getInitialRestMin() const { return initialRestMin; }

        private:
            unsigned int initialRestMax;
            unsigned int initialRestMin;
        };

        explicit AI(const boost::property_tree::ptree& element);
        ~AI();
        AI(const AI&) = delete;
        AI& operator=(const AI&) = delete;

        const AttackAgent* getAttackAgent() const { return attackAgent; }

    private:
        AttackAgent* attackAgent;
    };

    class Report {
    public:
        explicit Report(const boost::property_tree::ptree& element);
        const std::string& getCaption() const { return caption; }
        int getInitialRestOffset() const { return initialRestOffset; }
        const std::string& getTexture() const { return texture; }

    private:
        std::string caption;
        int initialRestOffset;
        std::string texture;
    };

    static const std::string DIRECTORY;
    static const std::string DEFAULT_IMAGE;

    Faction(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path);
    ~Faction() override;

    using TieredEntity::load;
    // Reads the file; any failure leaves as one orvek::core::Exception that
    // names the file and holds the caught error's text.
    void load() override;
    const orvek::core::Color& getColor() const override;
    const std::string& getDirectory() const override;
    std::string getHint(const WorldParameters* parameters, const Player* player) const override;
    std::string getInfo(const WorldParameters* parameters, const Player* player) const override;

    double getAggressiveness() const { return aggressiveness; }
    const AI* getAI() const { return ai; }
    bool hasAttackTargetsOnLand() const { return attackTargetsOnLand; }
    bool isNative() const { return native; }
    const std::vector<Report>& getReports() const { return reports; }
    const std::string& getSex() const { return sex; }

    std::string getQuote() const;
    std::string getLeaderTitle() const;
    std::string getLeaderSurname() const;
    std::string getLeaderPrename() const;
    std::string getLeaderTitleAndSurname() const;
    std::string getLeaderName() const;
    std::string getLeaderTitleAndName() const;
    std::string getTheme() const;

    // One of the faction's three texts of the kind, drawn with the calling
    // thread's generator.
    std::string getRandomInsult() const;
    std::string getRandomCrime() const;
    std::string getRandomCompliment() const;
    // A dialogue line with the leader's names, random texts and the argument.
    std::string formatDialogue(const std::string& text, const std::string& argument) const;

    // By display name, byte-wise.
    bool operator<(const Faction& other) const { return getDisplayName() < other.getDisplayName(); }

private:
    std::string getText(const std::string& suffix) const;
    std::string getRandomText(const std::string& kind) const;

    double aggressiveness;
    AI* ai;
    bool attackTargetsOnLand;
    orvek::core::Color color;
    bool native;
    std::vector<Report> reports;
    std::string sex;
};

} // namespace tarsune::world
