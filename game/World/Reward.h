#pragma once

#include <cstdint>
#include <string>

namespace orvek::core {
class Packet;
}

namespace tarsune::world {

class RewardType;

// One drawn reward: the kind and name of its row and the drawn amount. It is
// the whole data of the reward events.
class Reward {
public:
    // An empty reward for deserialize.
    Reward();
    // Draws the amount from the row with the calling thread's generator:
    // uniformly from base - variation up to (not including) base + variation,
    // the base itself without variation.
    explicit Reward(const RewardType& type);

    const std::string& getName() const { return name; }
    std::uint8_t getType() const { return type; }
    double getValue() const { return value; }
    void setValue(double newValue) { value = newValue; }

    // The name and a NUL, the kind in one byte, the value in 8 bytes.
    void serialize(orvek::core::Packet& packet) const;
    // False when the record is short or its kind is unknown; the reward is
    // left as it was then.
    bool deserialize(orvek::core::Packet& packet);

private:
    std::string name;
    std::uint8_t type;
    double value;
};

} // namespace tarsune::world
