#pragma once

#include <string>

namespace orvek::core {
class LanguageManager;
}

namespace tarsune::world {

// The form of a language text about a count of turns that agrees with the
// count. The text named KEY is the form for many turns ("(%1% turns)"), KEY
// and "One" the form for one turn ("(%1% turn)"), KEY and "Never" the form
// for a count that is no number: the "GUI/INFINITY" text of a city or a
// research that never gets there, or the "-" of a city whose population
// does not change ("(%1%)"). A count may start with markup (a colour switch)
// before its digits.
class TurnCount {
public:
    TurnCount() = delete;

    enum class Form { MANY, ONE, NEVER };

    static Form formOf(const std::string& count);
    // The key of the form that fits the count; the key itself when the
    // language has no such form (a player's own language files that predate
    // the forms), so that the text is still shown.
    static std::string keyOf(const orvek::core::LanguageManager& language, const std::string& key,
                             const std::string& count);
};

} // namespace tarsune::world
