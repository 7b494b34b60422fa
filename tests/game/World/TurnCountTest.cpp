#include <string>

#include <gtest/gtest.h>

#include "engine/Core/LanguageManager.h"
#include "game/World/TurnCount.h"

// A text about a count of turns agrees with the count: one turn, many turns,
// and a count that is no number ("Never", "-") each take their own form.

namespace {

using tarsune::world::TurnCount;

TEST(TurnCount, EachCountTakesTheFormThatAgreesWithIt) {
    orvek::core::LanguageManager language("language");
    language.set("GUI/(TURNS)", "(%1% turns)");
    language.set("GUI/(TURNS)One", "(%1% turn)");
    language.set("GUI/(TURNS)Never", "(%1%)");
    struct Case {
        const char* count;
        TurnCount::Form form;
        const char* key;
    };
    const Case cases[] = {
        {"1", TurnCount::Form::ONE, "GUI/(TURNS)One"},
        {"0", TurnCount::Form::MANY, "GUI/(TURNS)"},
        {"2", TurnCount::Form::MANY, "GUI/(TURNS)"},
        {"11", TurnCount::Form::MANY, "GUI/(TURNS)"},
        {"21", TurnCount::Form::MANY, "GUI/(TURNS)"},
        {"99", TurnCount::Form::MANY, "GUI/(TURNS)"},
        // A shrinking city's turns come in red.
        {"<style color='Red'/>1", TurnCount::Form::ONE, "GUI/(TURNS)One"},
        {"<style color='Red'/>4", TurnCount::Form::MANY, "GUI/(TURNS)"},
        {"Never", TurnCount::Form::NEVER, "GUI/(TURNS)Never"},
        {"Nie", TurnCount::Form::NEVER, "GUI/(TURNS)Never"},
        {"-", TurnCount::Form::NEVER, "GUI/(TURNS)Never"},
        {"", TurnCount::Form::NEVER, "GUI/(TURNS)Never"},
        {"1.5", TurnCount::Form::NEVER, "GUI/(TURNS)Never"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(TurnCount::formOf(c.count), c.form);
        EXPECT_EQ(TurnCount::keyOf(language, "GUI/(TURNS)", c.count), c.key);
    }
}

TEST(TurnCount, ALanguageWithoutTheFormsKeepsItsOneText) {
    orvek::core::LanguageManager language("language");
    language.set("GUI/(TURNS)", "(%1% Züge)");
    for (const char* count : {"1", "3", "Nie"}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(TurnCount::keyOf(language, "GUI/(TURNS)", count), "GUI/(TURNS)");
    }
}

// Every shipped language has the forms of every text that counts turns, and
// the form for one turn takes the count.
TEST(TurnCount, TheShippedLanguagesHaveEveryForm) {
    for (const char* name : {"English", "German"}) {
        SCOPED_TRACE(name);
        orvek::core::LanguageManager language("language");
        language.setFromDirectory(std::string(TARSUNE_SOURCE_DIR) + "/Data/Core/Languages/" + name + "/");
        for (const char* key : {"GUI/(TURNS)", "GUI/SetTerritoryToAcquire", "GUI/TerritorySetToAcquire",
                                "Orders/HealHint"}) {
            SCOPED_TRACE(key);
            ASSERT_NE(language.contains(key), nullptr);
            EXPECT_EQ(TurnCount::keyOf(language, key, "1"), std::string(key) + "One");
            EXPECT_EQ(TurnCount::keyOf(language, key, language.get("GUI/INFINITY")), std::string(key) + "Never");
            EXPECT_NE(language.get(std::string(key) + "One").find("%"), std::string::npos);
        }
    }
}

} // namespace
