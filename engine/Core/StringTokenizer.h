#pragma once

#include <string>

namespace orvek::core {

// Splits a text at a whole-string delimiter and hands the tokens out from the
// front. One delimiter at each end of the text is dropped at construction.
class StringTokenizer {
public:
    StringTokenizer(const std::string& text, const std::string& delimiter);

    int countTokens() const;
    bool hasMoreTokens() const;
    std::string nextToken();
    std::string nextToken(const std::string& delimiter);
    // The typed readers consume the token even when its conversion throws.
    int nextIntToken();
    float nextDoubleToken();
    bool nextBoolToken();
    // The next token with every occurrence of `filter` removed.
    std::string filterNextToken(const std::string& filter);
    std::string remainingString() const;

private:
    std::string remaining;
    std::string delimiter;
};

} // namespace orvek::core
