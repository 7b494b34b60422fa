#pragma once

#include "engine/Core/Message.h"

#include <list>

namespace orvek::core {

// Synchronous notification: sending a message calls onMessage of every
// receiver, in the order they were added, before the send returns. Links are
// kept both ways (a receiver knows its senders) and undone by either end's
// destructor. A receiver may unlink or destroy itself, other receivers or the
// sender inside onMessage; the delivery then goes on with the receivers that
// are still linked, or stops when the sender is gone.
class Messenger {
public:
    Messenger();
    // The copy gets the source's receivers (linked both ways), not its senders or flags.
    Messenger(const Messenger& other);
    Messenger& operator=(const Messenger&) = delete;
    virtual ~Messenger();

    void addReceiver(Messenger* receiver);
    void addSender(Messenger* sender);
    void removeReceiver(Messenger* receiver);
    void removeSender(Messenger* sender);
    const std::list<Messenger*>& getSenders() const { return senders; }

    void sendMessage(const Message& message);
    void sendMessage(unsigned int type, void* data);
    void sendMessage(unsigned int type, void* data, Messenger* sender, Messenger* receiver);
    // Directed delivery: onMessage unless receiving is suppressed.
    void receiveMessage(const Message& message);

    void setSuppressMessageReceiving(bool suppress) { suppressReceivingMessages = suppress; }
    bool isSuppressReceivingMessages() const { return suppressReceivingMessages; }
    void setSuppressMessageSending(bool suppress) { suppressSendingMessages = suppress; }
    bool isSuppressSendingMessages() const { return suppressSendingMessages; }

    // Called for every message delivered to this messenger; the base does nothing.
    virtual void onMessage(const Message& message);

private:
    // One running sendMessage of this messenger (they nest when a receiver sends
    // again); it lives on the sender's stack.
    struct Delivery {
        std::list<Messenger*>::iterator next;
        Delivery* outer;
        bool senderDestroyed;
    };

    std::list<Messenger*> receivers;
    std::list<Messenger*> senders;
    bool suppressReceivingMessages = false;
    bool suppressSendingMessages = false;
    Delivery* deliveries = nullptr;
};

} // namespace orvek::core
