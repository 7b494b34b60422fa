#pragma once

#include <string>

namespace orvek::video {

// Text as one 32-bit element per Unicode code point. UTF-8 input is decoded on
// the way in, skipping bytes that do not decode; toString encodes back,
// leaving out values that are no Unicode scalar value. Nothing is reported.
class UTF32String : public std::u32string {
public:
    explicit UTF32String(unsigned int codePoint);
    UTF32String(const std::string& text);
    // Up to the first NUL byte.
    UTF32String(const char* text);
    UTF32String(const std::u32string& text);
    UTF32String(std::u32string::const_iterator begin, std::u32string::const_iterator end);
    UTF32String(const UTF32String& other) = default;
    UTF32String& operator=(const UTF32String& other) = default;
    virtual ~UTF32String();

    virtual UTF32String& operator+=(unsigned int codePoint);
    virtual UTF32String& operator+=(const char* text);
    virtual UTF32String& operator+=(const std::string& text);
    virtual UTF32String& operator+=(const std::u32string& text);

    virtual bool operator==(const char* text) const;
    virtual bool operator==(const std::string& text) const;
    virtual bool operator==(const std::u32string& text) const;
    virtual bool operator==(const UTF32String& text) const;

    virtual bool operator!=(const char* text) const;
    virtual bool operator!=(const std::string& text) const;
    virtual bool operator!=(const std::u32string& text) const;
    virtual bool operator!=(const UTF32String& text) const;

    virtual std::string toString() const;

    // The conversions themselves.
    static std::u32string decode(const char* begin, const char* end);
    static std::string encode(const std::u32string& text);
};

} // namespace orvek::video
