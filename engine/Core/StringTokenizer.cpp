/*
 * Cuts a text up from the front: a read takes the part before the next delimiter out of
 * `remaining` and drops that delimiter with it. The typed and filtering readers all go through
 * nextToken, so they share one position and can be mixed. An empty `remaining` marks the end, and
 * nextToken then gives an empty string.
 */
#include "engine/Core/StringTokenizer.h"

#include "engine/Core/LexicalCast.h"

namespace orvek::core {

StringTokenizer::StringTokenizer(const std::string& text, const std::string& delimiter) {
    if (text.empty() || delimiter.empty()) {
        return;
    }
    remaining = text;
    this->delimiter = delimiter;
    if (remaining.compare(0, delimiter.size(), delimiter) == 0) {
        remaining.erase(0, delimiter.size());
    }
    const std::size_t last = remaining.rfind(delimiter);
    // npos is ruled out first: the text "," is already empty here, and npos + 1 would wrap to 0,
    // its size.
    if (last != std::string::npos && last + delimiter.size() == remaining.size()) {
        remaining.erase(last);
    }
}

int StringTokenizer::countTokens() const {
    if (remaining.empty()) {
        return 0;
    }
    // Empty inner tokens count too: "a,,b" gives 3.
    int count = 1;
    std::size_t position = remaining.find(delimiter);
    while (position != std::string::npos) {
        ++count;
        position = remaining.find(delimiter, position + delimiter.size());
    }
    return count;
}

bool StringTokenizer::hasMoreTokens() const { return !remaining.empty(); }

std::string StringTokenizer::nextToken() { return nextToken(delimiter); }

std::string StringTokenizer::nextToken(const std::string& at) {
    if (remaining.empty()) {
        return "";
    }
    const std::size_t position = remaining.find(at);
    std::string token;
    if (position == std::string::npos) {
        // The last token takes the whole rest; the swap leaves `remaining` empty.
        token.swap(remaining);
    } else {
        token = remaining.substr(0, position);
        remaining.erase(0, position + at.size());
    }
    return token;
}

int StringTokenizer::nextIntToken() { return toInt(nextToken(), 10); }

float StringTokenizer::nextDoubleToken() { return toFloat(nextToken()); }

bool StringTokenizer::nextBoolToken() { return toBool(nextToken()); }

std::string StringTokenizer::filterNextToken(const std::string& filter) {
    std::string token = nextToken();
    // An empty filter would match forever while erasing nothing.
    if (filter.empty()) {
        return token;
    }
    std::size_t position = token.find(filter);
    while (position != std::string::npos) {
        token.erase(position, filter.size());
        position = token.find(filter, position);
    }
    return token;
}

std::string StringTokenizer::remainingString() const { return remaining; }

} // namespace orvek::core
