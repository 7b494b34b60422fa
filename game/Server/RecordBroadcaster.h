#pragma once

#include "engine/Core/Messenger.h"

namespace tarsune::server {

class Session;

// Receives the world's messages and turns what they changed into world-state
// records for the clients (full records, partial records, removals), each
// change once and in the order it happened; flush sends them as RECORDS. It
// also forwards the turn's start and end (PROCESSING_STARTED, PROCESSING_FINISHED)
// behind the records that came before them.
class RecordBroadcaster : public orvek::core::Messenger {
public:
    explicit RecordBroadcaster(Session& session);
    ~RecordBroadcaster() override;

    void onMessage(const orvek::core::Message& message) override;
    // Sends the records gathered since the last flush to every joined client.
    void flush();
    // Drops what was gathered (a world sent whole makes it moot).
    void clear();

private:
    Session& session;
};

} // namespace tarsune::server
