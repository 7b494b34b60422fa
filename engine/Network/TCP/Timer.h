#pragma once

#include "engine/Network/NetworkClock.h"

#include <boost/asio/basic_waitable_timer.hpp>

namespace orvek::network::tcp {

// Every timer of the TCP layer runs on the network clock.
using Timer = boost::asio::basic_waitable_timer<NetworkClock, NetworkClock::WaitTraits>;

} // namespace orvek::network::tcp
