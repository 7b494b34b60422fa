/*
 * Appends messages to the packet as frames, one behind the other.
 */
#include "engine/Network/TCP/WriteBuffer.h"

#include "engine/Network/NetworkMessage.h"

namespace orvek::network::tcp {

WriteBuffer& WriteBuffer::operator<<(const NetworkMessage& message) {
    core::Packet::operator<<(message.getSize());
    const unsigned short command = message.getCommand();
    // Low byte first whatever the machine's byte order: command 0x0102 goes out as 02 01.
    const char header[2] = {static_cast<char>(command & 0xFF), static_cast<char>(command >> 8)};
    encodeData(header, 2);
    const std::string& payload = message.getPayload();
    encodeData(payload.data(), payload.size());
    return *this;
}

} // namespace orvek::network::tcp
