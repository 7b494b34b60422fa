#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/Core/Packet.h"
#include "game/World/Commands/CommandFields.h"
#include "game/World/Commands/SetDisabledFormerOrders.h"
#include "game/World/Commands/SetTaxRate.h"

namespace {

using orvek::core::Packet;
using tarsune::world::CommandFields;
using tarsune::world::SetDisabledFormerOrders;
using tarsune::world::SetTaxRate;

// The payload of a 16-bit count and the texts, as the packet writes them.
Packet namesPayload(unsigned short count, const std::set<std::string>& names) {
    Packet packet;
    packet << count;
    for (const std::string& name : names) {
        packet << name;
    }
    return packet;
}

TEST(CommandFields, AWrittenCommandReadsBackWhole) {
    const std::set<std::string> names = {"BuildRoad", "Plant"};
    Packet written = SetDisabledFormerOrders(names).write();
    EXPECT_EQ(written.getData(), namesPayload(2, names).getData());
    SetDisabledFormerOrders read;
    EXPECT_EQ(read.read(written), std::nullopt);
    EXPECT_EQ(read.write().getData(), written.getData());

    Packet rate = SetTaxRate(7).write();
    ASSERT_EQ(rate.getData().size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(rate.getData()[0]), 7u);
}

TEST(CommandFields, APayloadThatIsNotExactlyTheFieldsIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        Packet payload;
        std::string reason;
    };
    Packet trailing = SetTaxRate(3).write();
    trailing << static_cast<unsigned char>(0);
    Packet shortNames = namesPayload(3, {"BuildRoad", "Plant"});
    Packet longName = namesPayload(1, {std::string(CommandFields::TEXT_MAX + 1, 'x')});
    std::set<std::string> many;
    for (unsigned int i = 0; i <= SetDisabledFormerOrders::NAMES_MAX; ++i) {
        many.insert("Order" + std::to_string(i));
    }
    Packet tooMany = namesPayload(static_cast<unsigned short>(many.size()), many);
    const Case cases[] = {
        {"a byte left over", trailing, "malformed payload: 1 bytes left over."},
        {"fewer names than counted", shortNames, "malformed payload: it ends early."},
        {"a name longer than a field takes", longName, "a text is longer than 255 bytes."},
        {"more names than a command carries", tooMany, "more than 64 order names."},
        {"nothing", Packet(), "malformed payload: it ends early."},
    };
    for (const Case& each : cases) {
        Packet payload(each.payload.getData());
        SetDisabledFormerOrders names;
        SetTaxRate rate;
        const std::optional<std::string> refusal =
            std::string(each.what) == "a byte left over" ? rate.read(payload) : names.read(payload);
        ASSERT_TRUE(refusal.has_value()) << each.what;
        EXPECT_EQ(*refusal, each.reason) << each.what;
    }
}

} // namespace
