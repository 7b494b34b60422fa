#include "game/Core/RegEx.h"

namespace tarsune::core {

const boost::regex RegEx::ACCOUNT_NAME("[a-zA-Z0-9_]{0,24}");
const boost::regex RegEx::ACCOUNT_PASSWORD(".*");
const boost::regex RegEx::CHAT(".{0,120}");
// At most 64 bytes and no control characters: the rule the game server
// takes a player's name for a city, a unit or a design by.
const boost::regex RegEx::CITY_NAME("[^\\x00-\\x1F]{0,64}");
const boost::regex RegEx::RESOLUTION("[\\d]+x[\\d]+");
const boost::regex RegEx::HOST(".{0,253}");
const boost::regex RegEx::PORT("[\\d]{0,5}");
const boost::regex RegEx::SERVER_NAME("[a-zA-Z0-9]{1}[a-zA-Z0-9 ]{0,31}");
const boost::regex RegEx::SERVER_PASSWORD(".*");
const boost::regex RegEx::UNIT_NAME("[^-+#]{0,64}");

} // namespace tarsune::core
