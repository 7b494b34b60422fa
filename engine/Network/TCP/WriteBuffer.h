#pragma once

#include "engine/Core/Packet.h"

namespace orvek::network {
class NetworkMessage;
}

namespace orvek::network::tcp {

// The frames queued for one connection, written with one call.
class WriteBuffer : public core::Packet {
public:
    WriteBuffer() = default;

    // Appends the message as one frame: its size (32-bit little-endian), its
    // command and its payload.
    WriteBuffer& operator<<(const NetworkMessage& message);
};

} // namespace orvek::network::tcp
