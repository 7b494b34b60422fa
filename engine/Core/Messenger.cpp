/*
 * Links messengers and delivers messages across the links. Linking and unlinking through the
 * receiver calls updates both ends, the sender's receivers list and the receiver's senders list,
 * so a destructor can undo links from either side. A send walks the receivers list while callbacks
 * may change it, so each running send keeps a record in the chain headed by deliveries, which
 * unlinking and destruction update.
 */
#include "engine/Core/Messenger.h"

#include "engine/Core/Logger.h"

#include <algorithm>
#include <exception>
#include <string>

namespace orvek::core {

namespace {

void deliverTo(Messenger& receiver, const Message& message) {
    // One receiver's failure is its own: it is logged, and the receivers after
    // it still hear the message.
    try {
        receiver.onMessage(message);
    } catch (const std::exception& failure) {
        ORVEK_ERROR("A receiver failed on a message of type " + std::to_string(message.getType()) + ": " +
                    failure.what());
    } catch (...) {
        ORVEK_ERROR("A receiver failed on a message of type " + std::to_string(message.getType()) +
                    " with an unknown exception.");
    }
}

} // namespace

Messenger::Messenger() = default;

Messenger::Messenger(const Messenger& other) {
    for (Messenger* receiver : other.receivers) {
        addReceiver(receiver);
    }
}

Messenger::~Messenger() {
    for (Delivery* delivery = deliveries; delivery != nullptr; delivery = delivery->outer) {
        delivery->senderDestroyed = true;
    }
    // Each sender is popped before it is called, because its removeReceiver calls back into
    // removeSender here, which then finds nothing left to erase.
    while (!senders.empty()) {
        Messenger* sender = senders.front();
        senders.pop_front();
        sender->removeReceiver(this);
    }
    while (!receivers.empty()) {
        Messenger* receiver = receivers.front();
        receivers.pop_front();
        receiver->removeSender(this);
    }
}

void Messenger::addReceiver(Messenger* receiver) {
    if (std::find(receivers.begin(), receivers.end(), receiver) != receivers.end()) {
        return;
    }
    receivers.push_back(receiver);
    receiver->addSender(this);
}

// Records this end only; addReceiver on the sender is what completes the pair.
void Messenger::addSender(Messenger* sender) {
    if (std::find(senders.begin(), senders.end(), sender) == senders.end()) {
        senders.push_back(sender);
    }
}

void Messenger::removeReceiver(Messenger* receiver) {
    const auto entry = std::find(receivers.begin(), receivers.end(), receiver);
    if (entry == receivers.end()) {
        return;
    }
    // A running delivery that was about to visit this entry moves on past it.
    for (Delivery* delivery = deliveries; delivery != nullptr; delivery = delivery->outer) {
        if (delivery->next == entry) {
            ++delivery->next;
        }
    }
    receivers.erase(entry);
    receiver->removeSender(this);
}

void Messenger::removeSender(Messenger* sender) {
    const auto entry = std::find(senders.begin(), senders.end(), sender);
    if (entry != senders.end()) {
        senders.erase(entry);
    }
}

void Messenger::sendMessage(const Message& message) {
    // Checked once, so setting the flag during a delivery does not stop that delivery.
    if (suppressSendingMessages) {
        return;
    }
    Delivery delivery{receivers.begin(), deliveries, false};
    deliveries = &delivery;
    // Unhooks the record however the delivery ends, so that no stale record
    // outlives this call.
    struct Unhook {
        Messenger& messenger;
        Delivery& delivery;
        ~Unhook() {
            // A destroyed sender has no members left to touch.
            if (!delivery.senderDestroyed) {
                messenger.deliveries = delivery.outer;
            }
        }
    } unhook{*this, delivery};
    while (delivery.next != receivers.end()) {
        Messenger* receiver = *delivery.next;
        // Step on before the call, since the receiver may unlink itself and erase its own node.
        // With receivers A and B, a C added by A is still reached after B, but a C added by B is
        // not, as next is already the end.
        ++delivery.next;
        if (!receiver->suppressReceivingMessages) {
            deliverTo(*receiver, message);
            // The flag lives in this stack frame, so it can be read when the messenger itself is
            // gone.
            if (delivery.senderDestroyed) {
                return;
            }
        }
    }
}

void Messenger::sendMessage(unsigned int type, void* data) { sendMessage(Message(type, data, this, nullptr)); }

// The receiver is only recorded in the message; the linked receivers are still the ones called.
void Messenger::sendMessage(unsigned int type, void* data, Messenger* sender, Messenger* receiver) {
    sendMessage(Message(type, data, sender, receiver));
}

// Unlike a send, this lets an exception from onMessage reach the caller.
void Messenger::receiveMessage(const Message& message) {
    if (!suppressReceivingMessages) {
        onMessage(message);
    }
}

void Messenger::onMessage(const Message&) {}

} // namespace orvek::core
