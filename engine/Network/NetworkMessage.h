#pragma once

#include "engine/Core/Packet.h"

#include <string>
#include <vector>

namespace orvek::network {

// A message of the TCP layer: the payload packet with its 16-bit command and
// the IDs of the receiving and the sending connection. Receiver -1 sends on
// every connected connection; sender -1 marks a message produced for sending.
// On the wire a message is one frame: a 32-bit little-endian length (getSize),
// then getData (the command, low byte first, and the payload). Command 0 is
// the empty message, which converts to false.
class NetworkMessage : public core::Packet {
public:
    NetworkMessage(unsigned short command, const core::Packet& packet, int receiverID, int senderID);
    // Decode a frame body: fewer than 2 bytes give the empty message.
    NetworkMessage(const std::string& data, int receiverID, int senderID);
    NetworkMessage(std::vector<char>::const_iterator first, std::vector<char>::const_iterator last, int receiverID,
                   int senderID);

    unsigned short getCommand() const { return command; }
    // The command's two bytes, low byte first.
    std::string getCommandString() const;
    // The command's two bytes and the whole payload, whatever the read position.
    std::string getData() const;
    // The frame's length value: the payload length plus 2.
    unsigned int getSize() const;
    // The payload bytes alone.
    const std::string& getPayload() const { return core::Packet::getData(); }

    int getReceiverID() const { return receiverID; }
    int getSenderID() const { return senderID; }
    void setReceiverID(int id) { receiverID = id; }
    void setSenderID(int id) { senderID = id; }

    // Non-null exactly when the command is not 0. Hides the packet's own test:
    // to loop over a payload's records, test the message as a packet.
    operator void*() const;
    bool operator==(unsigned short other) const { return command == other; }
    bool operator!=(unsigned short other) const { return command != other; }

private:
    void decodeBody(const char* bytes, std::size_t count);

    unsigned short command;
    int receiverID;
    int senderID;
};

} // namespace orvek::network
