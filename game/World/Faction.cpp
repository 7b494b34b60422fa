/*
 * Loads a faction's settings from its XML file and assembles its display texts from language
 * entries whose keys are built from the faction's name. The constructor sets defaults and runs
 * load, which reads the attributes, the optional AI record and the reports and leaves other
 * children to TieredEntity. The text getters store nothing: each call looks its texts up again.
 * The random texts and formatDialogue also advance the calling thread's random generator, so the
 * number and order of those calls affect later draws.
 */
#include "game/World/Faction.h"

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/Exception.h"
#include "engine/Core/Formatter.h"
#include "engine/Core/LanguageManager.h"
#include "engine/Core/LexicalCast.h"
#include "engine/Core/Rand.h"
#include "game/World/DataReader.h"

namespace tarsune::world {

const std::string Faction::DIRECTORY = "Factions/";
const std::string Faction::DEFAULT_IMAGE = "Reports/ResearchComplete/Faction";

Faction::AI::AttackAgent::AttackAgent(const boost::property_tree::ptree& element)
    : initialRestMax(DataReader::getRequiredUnsignedInt(element, "<xmlattr>.initialRestMax")),
      initialRestMin(DataReader::getRequiredUnsignedInt(element, "<xmlattr>.initialRestMin")) {
    // Equal bounds pass, so 3 and 3 give a fixed rest. With 4 as minimum and 3 as maximum the file
    // is refused.
    if (initialRestMin > initialRestMax) {
        ORVEK_THROW("Invalid attack agent: initialRestMin \"" + orvek::core::toString(initialRestMin) +
                    "\" is above initialRestMax \"" + orvek::core::toString(initialRestMax) + "\".");
    }
}

Faction::AI::AI(const boost::property_tree::ptree& element) : attackAgent(nullptr) {
    // If the element occurs more than once, the last one counts. Without it the pointer stays
    // null, which callers of getAttackAgent have to expect.
    for (const auto& child : element) {
        if (child.first == "attackAgent") {
            AttackAgent* replacement = new AttackAgent(child.second);
            delete attackAgent;
            attackAgent = replacement;
        }
    }
}

Faction::AI::~AI() {
    delete attackAgent;
}

// Caption and texture are read without a default, so a report that lacks either makes the whole
// faction fail to load.
Faction::Report::Report(const boost::property_tree::ptree& element)
    : caption(element.get<std::string>("<xmlattr>.caption")),
      initialRestOffset(DataReader::getRequiredInt(element, "<xmlattr>.initialRestOffset")),
      texture(element.get<std::string>("<xmlattr>.texture")) {}

Faction::Faction(orvek::core::LanguageManager& languageManager, const std::string& name, const std::string& path)
    : TieredEntity(languageManager, name, path),
      aggressiveness(0.5),
      ai(nullptr),
      attackTargetsOnLand(true),
      color(1.0f, 1.0f, 1.0f, 1.0f),
      native(false) {
    // The destructor does not run for an object whose constructor throws, so the AI record has to
    // be freed here. The null set above makes this valid even when loading fails before any AI was
    // read.
    try {
        load();
    } catch (...) {
        delete ai;
        throw;
    }
}

Faction::~Faction() {
    delete ai;
}

void Faction::load() {
    // A faction without a path keeps the constructor's defaults and has no reports.
    if (getPath().empty()) {
        return;
    }
    // Reports are appended below, so without this a second load would list them twice.
    reports.clear();
    try {
        const boost::property_tree::ptree root = readRootElement("faction");
        aggressiveness = DataReader::getDouble(root, "<xmlattr>.aggressiveness", 0.5);
        attackTargetsOnLand = DataReader::getBool(root, "<xmlattr>.attackTargetsOnLand", true);
        // Read without a default: a faction file must name a colour, while the other attributes
        // read here may be absent.
        color = orvek::core::Color(root.get<std::string>("<xmlattr>.color"));
        setImage(DIRECTORY + getName());
        native = DataReader::getBool(root, "<xmlattr>.native", false);
        sex = root.get<std::string>("<xmlattr>.sex", "");
        for (const auto& child : root) {
            if (child.first == "ai") {
                // The new record is built before the old one goes. If its constructor throws, ai
                // still points at a live object that can be deleted later.
                AI* replacement = new AI(child.second);
                delete ai;
                ai = replacement;
            } else if (child.first == "reports") {
                for (const auto& report : child.second) {
                    if (report.first == "report") {
                        reports.emplace_back(report.second);
                    }
                }
            } else {
                // The attributes are themselves a child of the root in a property tree, so they
                // pass through here too, next to the elements this class does not know.
                TieredEntity::load(child);
            }
        }
    } catch (const std::exception& error) {
        ORVEK_THROW(describeLoadError(error));
    }
}

const orvek::core::Color& Faction::getColor() const {
    return color;
}

const std::string& Faction::getDirectory() const {
    return DIRECTORY;
}

std::string Faction::getHint(const WorldParameters* /*parameters*/, const Player* /*player*/) const {
    // The quote is a format text; its placeholder receives the leader's title and full name.
    orvek::core::Formatter quote(getQuote());
    quote % getLeaderTitleAndName();
    return getIconTag(16) + " <style name='Large'/>" + getDisplayName() + "<style name='Default'/><br/>" +
           TieredEntity::getProperties() + "<br/><br/>" + quote.str();
}

std::string Faction::getInfo(const WorldParameters* parameters, const Player* player) const {
    return getHint(parameters, player) + "<br/><br/>" + getDescription();
}

// Directory, name and suffix are joined without a separator before the suffix: a faction named Red
// finds its quote under "Factions/RedQuote".
std::string Faction::getText(const std::string& suffix) const {
    return getLanguageManager().get(DIRECTORY + getName() + suffix);
}

std::string Faction::getQuote() const {
    return getText("Quote");
}

std::string Faction::getLeaderTitle() const {
    return getText("LeaderTitle");
}

std::string Faction::getLeaderSurname() const {
    return getText("LeaderSurname");
}

std::string Faction::getLeaderPrename() const {
    return getText("LeaderPrename");
}

std::string Faction::getLeaderTitleAndSurname() const {
    return getLeaderTitle() + " " + getLeaderSurname();
}

std::string Faction::getLeaderName() const {
    return getLeaderPrename() + " " + getLeaderSurname();
}

std::string Faction::getLeaderTitleAndName() const {
    return getLeaderTitle() + " " + getLeaderPrename() + " " + getLeaderSurname();
}

std::string Faction::getTheme() const {
    return "<style name='Small'/>" + getText("Theme") + "<style name='Default'/>";
}

// The key has another shape than in getText: no directory, but a slash before the kind. For a
// faction named Red and a draw of 1, "Insult" reads "Red/Insult1", so the language files need the
// variants 0, 1 and 2 of each kind.
std::string Faction::getRandomText(const std::string& kind) const {
    const std::string titleAndSurname = getLeaderTitleAndSurname();
    const std::string surname = getLeaderSurname();
    const std::string title = getLeaderTitle();
    const int variant = orvek::core::getThreadRand()._get(0, 2);
    orvek::core::Formatter text(getLanguageManager().get(getName() + "/" + kind + orvek::core::toString(variant)));
    text % title % surname % titleAndSurname;
    return text.str();
}

std::string Faction::getRandomInsult() const {
    return getRandomText("Insult");
}

std::string Faction::getRandomCrime() const {
    return getRandomText("Crime");
}

std::string Faction::getRandomCompliment() const {
    return getRandomText("Compliment");
}

// Draws a crime, a compliment and an insult on every call, even if the line uses none of them. The
// three draws happen in this order, so reordering them changes which texts a given random state
// yields.
std::string Faction::formatDialogue(const std::string& text, const std::string& argument) const {
    const std::string name = getLeaderName();
    const std::string prename = getLeaderPrename();
    const std::string crime = getRandomCrime();
    const std::string compliment = getRandomCompliment();
    const std::string insult = getRandomInsult();
    const std::string titleAndSurname = getLeaderTitleAndSurname();
    const std::string surname = getLeaderSurname();
    const std::string title = getLeaderTitle();
    orvek::core::Formatter format(text);
    // Position is the contract with the dialogue texts: the insult is fourth, the argument sixth,
    // the prename ninth and the full name tenth. Dropping an argument would shift all behind it.
    // The first three agree with getRandomText.
    format % title % surname % titleAndSurname % insult % compliment % argument % crime % std::string() % prename % name;
    return format.str();
}

} // namespace tarsune::world
