#include "game/World/Formatter.h"

#include "engine/Core/LexicalCast.h"

namespace tarsune::world {

std::string Formatter::formatAttribute(double value) {
    const std::string text = orvek::core::toString(value);
    return !text.empty() && text[0] == '-' ? text : "+" + text;
}

} // namespace tarsune::world
