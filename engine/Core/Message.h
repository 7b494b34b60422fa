#pragma once

namespace orvek::core {

class Messenger;

// A notification: a type number defined by the sending subsystem, an untyped
// payload (not owned), the sender and, for directed delivery, the receiver.
class Message {
public:
    Message(unsigned int type, void* data, Messenger* sender, Messenger* receiver);
    virtual ~Message();
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;

    void* getData() const { return data; }
    Messenger* getReceiver() const { return receiver; }
    Messenger* getSender() const { return sender; }
    unsigned int getType() const { return type; }

    bool operator==(unsigned int messageType) const { return type == messageType; }
    bool operator!=(unsigned int messageType) const { return type != messageType; }

private:
    void* data;
    Messenger* receiver;
    Messenger* sender;
    unsigned int type;
};

} // namespace orvek::core
