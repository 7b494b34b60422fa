/*
 * Escapes URLs and masks their queries for logging. Both escapers run through percentEncode and
 * differ only in the set of characters they let pass: a whole URL keeps its delimiters, a single
 * value does not. A value therefore has to be encoded before it is joined into a URL, because
 * afterwards an & inside it looks like a separator.
 */
#include "engine/Network/WebRequest.h"

namespace orvek::network {

namespace {

std::unordered_set<char> unreserved() {
    std::unordered_set<char> set;
    for (char c = 'A'; c <= 'Z'; ++c) {
        set.insert(c);
    }
    for (char c = 'a'; c <= 'z'; ++c) {
        set.insert(c);
    }
    for (char c = '0'; c <= '9'; ++c) {
        set.insert(c);
    }
    for (char c : std::string("-_.~")) {
        set.insert(c);
    }
    return set;
}

std::unordered_set<char> supported() {
    std::unordered_set<char> set = unreserved();
    for (char c : std::string("!*'();:@&=+$,/?#[]%")) {
        set.insert(c);
    }
    return set;
}

} // namespace

const std::unordered_set<char> WebRequest::UNRESERVED_URI_CHARACTERS = unreserved();
const std::unordered_set<char> WebRequest::SUPPORTED_URI_CHARACTERS = supported();

// Percent signs pass unchanged, so parts encoded beforehand are not escaped twice: "a b%20c"
// becomes "a%20b%20c".
WebRequest::WebRequest(const std::string& url) : url(urlEscape(url)) {}

std::string WebRequest::percentEncode(const std::string& text, const std::unordered_set<char>& allowed) {
    static const char DIGITS[] = "0123456789abcdef";
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (allowed.count(c) != 0) {
            result.push_back(c);
        } else {
            // Where char is signed, a byte such as 0xE9 is negative and would give a negative
            // index; as unsigned it becomes "%e9".
            const unsigned char byte = static_cast<unsigned char>(c);
            result.push_back('%');
            result.push_back(DIGITS[byte >> 4]);
            result.push_back(DIGITS[byte & 0x0F]);
        }
    }
    return result;
}

std::string WebRequest::urlEscape(const std::string& text) {
    return percentEncode(text, SUPPORTED_URI_CHARACTERS);
}

std::string WebRequest::urlEncode(const std::string& text) {
    return percentEncode(text, UNRESERVED_URI_CHARACTERS);
}

// Parameter names stay readable, while a parameter without an equals sign is masked whole, as is
// the fragment: "p?a=1&b#x" gives "p?a=*&*#*". A URL without a question mark comes back unchanged.
std::string WebRequest::redactQuery(const std::string& url) {
    const std::size_t query = url.find('?');
    if (query == std::string::npos) {
        return url;
    }
    const std::size_t fragment = url.find('#', query);
    const std::string tail = fragment == std::string::npos ? std::string() : url.substr(fragment);
    const std::string parameters = url.substr(query + 1, fragment == std::string::npos ? std::string::npos
                                                                                       : fragment - query - 1);
    std::string result = url.substr(0, query + 1);
    std::size_t start = 0;
    // The bound is inclusive so that the empty parameter after a trailing & gets its turn and adds
    // nothing; start then passes the size and the loop ends.
    while (start <= parameters.size()) {
        std::size_t end = parameters.find('&', start);
        if (end == std::string::npos) {
            end = parameters.size();
        }
        const std::string parameter = parameters.substr(start, end - start);
        const std::size_t equals = parameter.find('=');
        result += equals == std::string::npos ? (parameter.empty() ? "" : "*") : parameter.substr(0, equals) + "=*";
        if (end < parameters.size()) {
            result += '&';
        }
        start = end + 1;
    }
    return result + (tail.empty() ? "" : "#*");
}

} // namespace orvek::network
