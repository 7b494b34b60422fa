#pragma once

#include <string>
#include <unordered_set>

namespace orvek::network {

// The URL of one HTTP request, always held escaped, and the percent-encoding
// helpers from which callers build URLs.
class WebRequest {
public:
    // The unreserved characters of RFC 3986.
    static const std::unordered_set<char> UNRESERVED_URI_CHARACTERS;
    // The unreserved and reserved characters of RFC 3986 and the percent sign.
    static const std::unordered_set<char> SUPPORTED_URI_CHARACTERS;

    explicit WebRequest(const std::string& url);

    const std::string& getURL() const { return url; }

    // Every byte outside the set becomes "%" and two lower-case hex digits.
    static std::string percentEncode(const std::string& text, const std::unordered_set<char>& allowed);
    // Escapes a whole URL, keeping its delimiters and percent signs.
    static std::string urlEscape(const std::string& text);
    // Encodes one value (a query value, say): only unreserved characters stay.
    static std::string urlEncode(const std::string& text);
    // The URL with every query value replaced by "*", for log lines: values
    // may carry passwords.
    static std::string redactQuery(const std::string& url);

private:
    std::string url;
};

} // namespace orvek::network
