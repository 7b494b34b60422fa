/*
 * Stores the pointers exactly as given; destroying a message leaves their targets alone.
 */
#include "engine/Core/Message.h"

namespace orvek::core {

Message::Message(unsigned int type, void* data, Messenger* sender, Messenger* receiver)
    : data(data), receiver(receiver), sender(sender), type(type) {}

Message::~Message() = default;

} // namespace orvek::core
