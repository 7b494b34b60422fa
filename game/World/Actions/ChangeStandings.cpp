#include "game/World/Actions/ChangeStandings.h"

#include <boost/property_tree/ptree.hpp>

#include "game/World/DataReader.h"

namespace tarsune::world {

Actions::ChangeStandings::ChangeStandings(const boost::property_tree::ptree& element)
    : delta(element.get<double>("<xmlattr>.delta")) {}

} // namespace tarsune::world
