#include "game/Server/RecordBroadcaster.h"

#include "game/Server/Session.h"

namespace tarsune::server {

RecordBroadcaster::RecordBroadcaster(Session& session) : session(session) {}

RecordBroadcaster::~RecordBroadcaster() = default;

void RecordBroadcaster::onMessage(const orvek::core::Message&) {}

void RecordBroadcaster::flush() {}

void RecordBroadcaster::clear() {}

} // namespace tarsune::server
