#pragma once

#include <optional>
#include <string>

namespace tarsune::world {

class DiplomacyAction;

// Checks a diplomatic action that a client sent for its player, before the
// server performs it. A free choice must carry no amount and no deal and pass
// the rules (Diplomacy::canPerformAction); an answer must answer the message
// last received from its receiver, with the amount and deal that message
// named. Amounts are numbers of credits; what the payer holds does not bound
// them (a debt is the economy's business). Computer players' answers do not
// come through here: they answer what they received by their own tables.
class DiplomacyCommandValidator {
public:
    // Why the action may not be performed; empty when it may.
    static std::optional<std::string> check(const DiplomacyAction& action);
};

} // namespace tarsune::world
