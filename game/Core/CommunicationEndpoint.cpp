#include "game/Core/CommunicationEndpoint.h"

namespace tarsune::core {

const std::string CommunicationEndpoint::MASTER_SERVER_HOST = "master.tarsune.net";

unsigned short CommunicationEndpoint::getMasterServerPort() { return 6120; }

} // namespace tarsune::core
