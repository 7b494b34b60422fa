/*
 * Checks how symbol names and code addresses become readable text in buffers the caller supplies.
 * Demangling runs over a table of names, while symbol and module lookup start from an address
 * inside a function defined here, after StackTrace::init has been called.
 */
#include "engine/Core/StackTrace.h"

#include "engine/Core/Executable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

using orvek::core::StackTrace;

// It must not be inlined and stands outside the anonymous namespace, so that it has an address and
// a name of its own to look up.
[[gnu::noinline]] int stackTraceTestSymbol(int value) { return value * 3 + 1; }

namespace {

std::string demangled(const char* symbol, std::size_t size = 256) {
    char buffer[256];
    const std::size_t length = StackTrace::demangleGCCSymbol(symbol, buffer, size);
    EXPECT_EQ(length, std::strlen(buffer));
    return buffer;
}

} // namespace

TEST(StackTrace, DemanglesOnlyMangledNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"_ZN5orvek4core10StackTrace3logEv", "orvek::core::StackTrace::log()"},
        {"_Z20stackTraceTestSymboli", "stackTraceTestSymbol(int)"},
        {"main", "main"},
        {"i", "i"}, // a C name, not the type int
        {"_Zbroken", "_Zbroken"},
        {"", ""},
    };
    for (const auto& [symbol, text] : cases) {
        EXPECT_EQ(demangled(symbol), text) << symbol;
    }
    // A size of 8 holds seven characters and the terminator, so the text is cut after "orvek::".
    EXPECT_EQ(demangled("_ZN5orvek4core10StackTrace3logEv", 8), "orvek::");
    char buffer[4] = "xyz";
    // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
    EXPECT_EQ(StackTrace::demangleGCCSymbol("main", buffer, 0), 0u);
    EXPECT_STREQ(buffer, "xyz");
}

TEST(StackTrace, SymbolAndModuleOfAnAddress) {
    char buffer[1024];
    // An address two bytes into the function must still resolve to it, with the distance printed
    // as sixteen hexadecimal digits.
    const char* address = reinterpret_cast<const char*>(&stackTraceTestSymbol) + 2;
    StackTrace::init();
    StackTrace::getSymbol(address, buffer, sizeof(buffer));
    EXPECT_TRUE(std::regex_match(buffer, std::regex(R"(stackTraceTestSymbol\(int\) \+ 0x0{15}2)"))) << buffer;
    StackTrace::getModule(address, buffer, sizeof(buffer));
    EXPECT_EQ(std::string(buffer), "(" + orvek::core::Executable::getSystemPath() + ")");
    StackTrace::getModule(reinterpret_cast<const void*>(&std::strlen), buffer, sizeof(buffer));
    EXPECT_TRUE(std::regex_match(buffer, std::regex(R"(\(.*/lib[a-z]+\.so[.0-9]*\))"))) << buffer;
    EXPECT_EQ(StackTrace::getSymbol(nullptr, buffer, sizeof(buffer)), 2u);
    EXPECT_STREQ(buffer, "??");
    EXPECT_EQ(StackTrace::getModule(nullptr, buffer, sizeof(buffer)), 4u);
    // The backslash keeps the two question marks and the parenthesis from being read as a
    // trigraph.
    EXPECT_STREQ(buffer, "(?\?)");
}
