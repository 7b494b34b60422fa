/*
 * Covers the text an exception carries, which is made of file name, line, function signature and
 * message. ORVEK_THROW and Exception::compose() build that text, and Exception::messageOf() takes
 * it apart again. The expected signatures are in GCC's spelling, such as "{anonymous}" and "[with
 * T = int]".
 */
#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

namespace {

using orvek::core::Exception;

// The macro records the number of this very line, and the first test spells that number out, so
// moving the function means changing the test as well.
void thrower() { ORVEK_THROW("Invalid tag: \"x\"."); }

template <typename T>
struct FailingHolder {
    void fail() const { ORVEK_THROW(""); }
};

} // namespace

TEST(Exception, TextNamesFileLineSignatureAndMessage) {
    try {
        thrower();
        FAIL() << "no exception";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), (std::string("ExceptionTest.cpp:9: void {anonymous}::thrower(): Error: Invalid tag: \"x\".")).c_str());
    }
}

// If nothing were thrown, both strings would stay empty and the first comparison would fail. The
// holder's message is empty, so the text has to end right after the marker.
TEST(Exception, TemplateBindingsTellInstancesApart) {
    std::string a;
    std::string b;
    try { FailingHolder<int>().fail(); } catch (const Exception& e) { a = e.what(); }
    try { FailingHolder<char>().fail(); } catch (const Exception& e) { b = e.what(); }
    EXPECT_NE(a, b);
    EXPECT_NE(a.find("[with T = int]"), std::string::npos) << a;
    EXPECT_TRUE(a.ends_with(": Error: ")) << a;
}

TEST(Exception, ComposeCutsDirectoriesOfEitherSeparator) {
    EXPECT_EQ(Exception::compose("a/b\\c.cpp", 7, "void f()", "m"), "c.cpp:7: void f(): Error: m");
    EXPECT_EQ(Exception::compose("plain.cpp", 1, "int g()", ""), "plain.cpp:1: int g(): Error: ");
    const std::string raw = "exact \"text\"\n";
    // The constructor takes the text as it is, adding no throw site and keeping quotes and
    // newline.
    EXPECT_EQ(std::string(Exception(raw).what()), raw);
}

// Each level puts the full text of the one below into its message, so throw sites also occur in
// mid-text. The colons in "a::b" and in "Unit 3: bad." must not be mistaken for the end of a site.
// Texts that merely resemble one, such as "file.txt:3: f(): Error: m", come back unchanged.
TEST(Exception, MessageOfDropsEveryThrowSite) {
    const std::string inner = Exception::compose("World/Unit.cpp", 12, "void f(int) [with T = a::b]", "Unit 3: bad.");
    const std::string middle = Exception::compose("Serializer.cpp", 395, "void g(Packet&)", "Record 0 refused: " + inner);
    const std::string outer = Exception::compose("World.cpp", 642, "void World::load(Packet&)", "Not loaded: " + middle);
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {outer, "Not loaded: Record 0 refused: Unit 3: bad."},
        {inner, "Unit 3: bad."},
        {"a plain text: Error: stays", "a plain text: Error: stays"},
        {"file.txt:3: f(): Error: m", "file.txt:3: f(): Error: m"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Exception::messageOf(c.text), c.message) << c.text;
    }
}
