/*
 * Builds a rich text from a format string by scanning it once, left to right. Characters outside
 * placeholders gather in a buffer that is appended as raw markup, and a numbered placeholder
 * appends a copy of the stored argument with that position, counted from 1. Nothing is parsed
 * here, so the result still holds raw markup beside the arguments.
 */
#include "engine/Video/TextFormat.h"

#include "engine/Core/Exception.h"

namespace orvek::video {

TextFormat::TextFormat(const std::string& format) : format(format) {}

TextFormat& TextFormat::operator%(const std::string& value) {
    arguments.push_back(plain(value));
    return *this;
}

TextFormat& TextFormat::operator%(const char* value) { return *this % std::string(value); }

TextFormat& TextFormat::operator%(const Text& rich) {
    arguments.push_back(rich);
    return *this;
}

Text TextFormat::plain(const std::string& text) { return Text::fromPlainLine(text); }

Text TextFormat::text() const {
    Text result("");
    std::string markup;
    // The buffer has to go out before an argument is appended and once more at the end, or the
    // pieces would lose their order.
    auto flush = [&]() {
        if (!markup.empty()) {
            result << Text(markup);
            markup.clear();
        }
    };
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            markup.push_back(format[i]);
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            markup.push_back('%');
            i += 2;
            continue;
        }
        std::size_t end = i + 1;
        while (end < format.size() && format[end] >= '0' && format[end] <= '9') {
            ++end;
        }
        // At most five digits pass, so stoul cannot overflow: "%12345%" gives end - i = 6, while a
        // sixth digit makes it plain text.
        if (end == i + 1 || end >= format.size() || format[end] != '%' || end - i > 6) {
            // Not a placeholder: a percent sign as written.
            markup.push_back('%');
            ++i;
            continue;
        }
        const std::size_t number = std::stoul(format.substr(i + 1, end - i - 1));
        if (number == 0 || number > arguments.size()) {
            ORVEK_THROW("The text \"" + format + "\" has the placeholder %" + std::to_string(number) +
                        "% but " + std::to_string(arguments.size()) + " arguments.");
        }
        flush();
        result << arguments[number - 1];
        i = end + 1;
    }
    flush();
    return result;
}

} // namespace orvek::video
