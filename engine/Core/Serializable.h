#pragma once

namespace orvek::core {

class Packet;

// An object that writes its state into a packet and reads it back. The pass
// number selects which of its fields travel; its meaning belongs to the
// implementing classes. Both operations do nothing unless overridden.
class Serializable {
public:
    virtual ~Serializable();
    virtual void deserialize(Packet& packet, unsigned int pass);
    virtual void serialize(Packet& packet, unsigned int pass);
};

} // namespace orvek::core
