/*
 * Checks the parts of web traffic that need no connection: which bytes are percent-encoded, how
 * requests hold their URL, and when a response counts as present. urlEncode keeps just the
 * unreserved characters, so it suits a single value, while urlEscape also keeps the delimiters of
 * a whole URL. The request constructors store their URL in that escaped form, and redactQuery
 * hides the values in it for the log.
 */
#include "engine/Network/WebRequest.h"

#include "engine/Network/HTTPRequest.h"
#include "engine/Network/WebResponse.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvek::network::HTTPRequest;
using orvek::network::WebRequest;
using orvek::network::WebResponse;

TEST(WebRequest, PercentEncodesWithLowerCaseHexUnderEitherSet) {
    struct Case {
        std::string text;
        std::string encoded;
        // The percent sign counts as supported, so urlEscape keeps escapes already present:
        // "e%20f" stays as it is, while urlEncode makes it "e%2520f".
        std::string escaped;
    };
    // Encoding goes byte by byte, so the two bytes "\xc3\xa9" give "%c3%a9". Byte 233 is negative
    // where char is signed and must still give two hex digits.
    const Case cases[] = {
        {"a b&c=d", "a%20b%26c%3dd", "a%20b&c=d"},
        {"%", "%25", "%"},
        {"%25", "%2525", "%25"},
        {"a b/c?d=e%20f", "a%20b%2fc%3fd%3de%2520f", "a%20b/c?d=e%20f"},
        {"\n", "%0a", "%0a"},
        {std::string(1, static_cast<char>(233)), "%e9", "%e9"},
        {"\xc3\xa9", "%c3%a9", "%c3%a9"},
        {"", "", ""},
        {"AZaz09-_.~", "AZaz09-_.~", "AZaz09-_.~"},
        {"\"\\`<>^{|}", "%22%5c%60%3c%3e%5e%7b%7c%7d", "%22%5c%60%3c%3e%5e%7b%7c%7d"},
        {std::string(1, '\0'), "%00", "%00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebRequest::urlEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(WebRequest::urlEscape(c.text), c.escaped) << c.text;
        EXPECT_EQ(WebRequest::urlEscape(c.escaped), c.escaped) << "escaping is idempotent: " << c.text;
        EXPECT_EQ(WebRequest::urlEscape(c.encoded), c.encoded) << "an encoded value survives escaping";
    }
}

TEST(WebRequest, TheCharacterSetsAreExactlyTheUnreservedAndTheSupportedOnes) {
    // 52 letters, 10 digits and 4 marks make 66; the 19 marks listed below bring the supported set
    // to 85.
    EXPECT_EQ(WebRequest::UNRESERVED_URI_CHARACTERS.size(), 66u);
    EXPECT_EQ(WebRequest::SUPPORTED_URI_CHARACTERS.size(), 85u);
    std::string supportedMarks;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        const bool unreserved = WebRequest::UNRESERVED_URI_CHARACTERS.count(c) != 0;
        const bool supported = WebRequest::SUPPORTED_URI_CHARACTERS.count(c) != 0;
        EXPECT_EQ(unreserved, std::isalnum(byte) != 0 || std::string("-_.~").find(c) != std::string::npos) << byte;
        if (unreserved) {
            EXPECT_TRUE(supported) << byte;
        } else if (supported) {
            supportedMarks.push_back(c);
        }
    }
    EXPECT_EQ(supportedMarks, "!#$%&'()*+,/:;=?@[]");
}

TEST(WebRequest, HoldsItsURLEscapedAndRedactsQueryValuesForLogs) {
    EXPECT_EQ(WebRequest("x y").getURL(), "x%20y");
    EXPECT_EQ(HTTPRequest("x y").getURL(), "x%20y");
    struct Case {
        std::string url;
        std::string redacted;
    };
    // A parameter without "=" becomes "*" as a whole, an empty one between two "&" stays empty,
    // and a fragment becomes "#*".
    for (const Case& c : {Case{"http://h/p", "http://h/p"}, Case{"http://h/p?", "http://h/p?"},
                          Case{"http://h/login.php?user=bob&password=se%20cret", "http://h/login.php?user=*&password=*"},
                          Case{"http://h/p?token", "http://h/p?*"}, Case{"http://h/p?a=1&&b=", "http://h/p?a=*&&b=*"},
                          Case{"http://h/p?a=1#frag", "http://h/p?a=*#*"}}) {
        EXPECT_EQ(WebRequest::redactQuery(c.url), c.redacted) << c.url;
    }
}

TEST(HTTPRequest, DefaultsToGetWithoutDataAndKeepsUnknownMethods) {
    HTTPRequest request("http://h/");
    EXPECT_EQ(request.getMethod(), HTTPRequest::GET);
    EXPECT_EQ(request.getData(), "");
    request.setMethod(3);
    request.setData("a=1");
    EXPECT_EQ(request.getMethod(), 3u);
    EXPECT_EQ(request.getData(), "a=1");
}

TEST(WebResponse, ConvertsToTrueExactlyWithAURL) {
    const WebResponse empty;
    EXPECT_FALSE(empty);
    // Comparison with a number goes by the ID, not by the conversion to bool: an empty response
    // converts to false, yet equals 2^32 - 1.
    EXPECT_TRUE(empty == 4294967295u);
    EXPECT_FALSE(empty.isSuccess());
    EXPECT_EQ(empty.getBody(), "");
    EXPECT_FALSE(WebResponse(7, true, "", "b")) << "no URL, no response";
    const WebResponse response(7, true, "u", "b");
    EXPECT_TRUE(response);
    EXPECT_EQ(response.getID(), 7u);
    EXPECT_TRUE(response.isSuccess());
    EXPECT_EQ(response.getURL(), "u");
    EXPECT_EQ(response.getBody(), "b");
    EXPECT_TRUE(response == 7u);
    EXPECT_TRUE(response != 8u);
    EXPECT_FALSE(response != 7u);
}

} // namespace
