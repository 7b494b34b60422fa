/*
 * Converts between a message and the bytes of a frame body. The decoding constructors start from
 * command 0 and leave the rest to decodeBody, while getData and getSize do the reverse for
 * sending. The payload is stored in the packet base class, and the 32-bit length in front of a
 * frame is neither read nor written here.
 */
#include "engine/Network/NetworkMessage.h"

namespace orvek::network {

NetworkMessage::NetworkMessage(unsigned short command, const core::Packet& packet, int receiverID, int senderID)
    : core::Packet(packet), command(command), receiverID(receiverID), senderID(senderID) {}

NetworkMessage::NetworkMessage(const std::string& data, int receiverID, int senderID)
    : command(0), receiverID(receiverID), senderID(senderID) {
    decodeBody(data.data(), data.size());
}

NetworkMessage::NetworkMessage(std::vector<char>::const_iterator first, std::vector<char>::const_iterator last,
                               int receiverID, int senderID)
    : command(0), receiverID(receiverID), senderID(senderID) {
    // An empty range has no first element to take the address of; the message then keeps command
    // 0.
    if (first < last) {
        decodeBody(&*first, static_cast<std::size_t>(last - first));
    }
}

void NetworkMessage::decodeBody(const char* bytes, std::size_t count) {
    if (count < 2) {
        return;
    }
    // The bytes pass through unsigned char because plain char may be signed, and a byte of 0x80 or
    // more would then set all higher bits. Bytes 5 and 1 give 5 | 256 = 261.
    command = static_cast<unsigned short>(static_cast<unsigned char>(bytes[0]) |
                                          (static_cast<unsigned char>(bytes[1]) << 8));
    // The base class must be named: this class's own getData returns a new string, and assigning
    // to that would be lost.
    core::Packet::getData().assign(bytes + 2, count - 2);
}

std::string NetworkMessage::getCommandString() const {
    std::string result(2, '\0');
    result[0] = static_cast<char>(command & 0xFF);
    result[1] = static_cast<char>(command >> 8);
    return result;
}

std::string NetworkMessage::getData() const {
    return getCommandString() + getPayload();
}

unsigned int NetworkMessage::getSize() const {
    return static_cast<unsigned int>(getPayload().size()) + 2;
}

NetworkMessage::operator void*() const {
    return command != 0 ? const_cast<NetworkMessage*>(this) : nullptr;
}

} // namespace orvek::network
