/*
 * Feeds the same texts to the boolean, integer, unsigned and decimal readers and checks that each
 * yields a value only when the whole text fits its type. The read forms report a misfit as an
 * empty optional, the require forms throw an exception quoting the text.
 */
#include "engine/Video/AttributeValue.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using orvek::video::AttributeValue;

TEST(AttributeValue, ReadsEachTypeInFullOrNotAtAll) {
    struct Case {
        const char* text;
        std::optional<bool> boolean;
        std::optional<int> integer;
        std::optional<unsigned int> unsignedInteger;
        std::optional<float> decimal;
    };
    const std::nullopt_t none = std::nullopt;
    // Blanks around a value are accepted, blanks inside it are not. The unsigned reader refuses
    // every minus sign, even in -0, but takes a plus. Integers end exactly at the limits of 32
    // bits, and 1e39 is refused because it exceeds the largest float.
    const Case cases[] = {
        {"0", false, 0, 0u, 0.0f},
        {" 1\t", true, 1, 1u, 1.0f},
        {"true", true, none, none, none},
        {"false", false, none, none, none},
        {"True", none, none, none, none},
        {"-5", none, -5, none, -5.0f},
        {"+7", none, 7, 7u, 7.0f},
        {"-0", none, 0, none, -0.0f},
        {"2147483647", none, 2147483647, 2147483647u, 2147483647.0f},
        {"-2147483648", none, -2147483647 - 1, none, -2147483648.0f},
        {"2147483648", none, none, 2147483648u, 2147483648.0f},
        {"4294967295", none, none, 4294967295u, 4294967295.0f},
        {"4294967296", none, none, none, 4294967296.0f},
        {"99999999999999999999999", none, none, none, 1e23f},
        {"1.5", none, none, none, 1.5f},
        {".5e1", none, none, none, 5.0f},
        {"12px", none, none, none, none},
        {"1 2", none, none, none, none},
        {"", none, none, none, none},
        {"-", none, none, none, none},
        {"1e", none, none, none, none},
        {"1e39", none, none, none, none},
        {"nan", none, none, none, none},
        {"inf", none, none, none, none},
        {"0x10", none, none, none, none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AttributeValue::readBool(c.text), c.boolean) << '"' << c.text << '"';
        EXPECT_EQ(AttributeValue::readInt(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(AttributeValue::readUnsigned(c.text), c.unsignedInteger) << '"' << c.text << '"';
        // Comparing optionals also checks whether a value is present. Since -0.0f equals 0.0f, the
        // sign of a zero is not tested.
        EXPECT_EQ(AttributeValue::readFloat(c.text), c.decimal) << '"' << c.text << '"';
    }
}

TEST(AttributeValue, TheRequireFormsQuoteWhatDoesNotRead) {
    EXPECT_EQ(AttributeValue::requireUnsigned(" 12 "), 12u);
    // Lambdas without captures convert to plain function pointers, which lets calls of four
    // different functions share one table.
    const std::pair<void (*)(), const char*> refusals[] = {
        {[] { AttributeValue::requireBool("yes"); }, "\"yes\" is not a boolean."},
        {[] { AttributeValue::requireInt("1.5"); }, "\"1.5\" is not an integer."},
        {[] { AttributeValue::requireUnsigned("-1"); }, "\"-1\" is not an unsigned integer."},
        {[] { AttributeValue::requireFloat("1e"); }, "\"1e\" is not a decimal number."},
    };
    for (const auto& [call, message] : refusals) {
        try {
            call();
            ADD_FAILURE() << message;
        } catch (const orvek::core::Exception& error) {
            EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
        }
    }
}

} // namespace
