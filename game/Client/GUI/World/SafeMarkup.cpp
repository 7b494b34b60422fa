/*
 * Cleans a text in two stages: icons whose pictures are not registered are cut out first, then
 * what is left is parsed once as a trial. A text that passes is returned as it stands, and one
 * that fails loses its tags.
 */
#include "game/Client/GUI/World/SafeMarkup.h"

#include <exception>

#include <boost/regex.hpp>

#include "engine/Core/Logger.h"
#include "engine/Video/Text.h"
#include "engine/Video/TextureManager.h"
#include "engine/Video/Video.h"

namespace tarsune::client::gui::world {

namespace {

// The parse is run for its exception alone; what it builds is thrown away.
bool reads(orvek::video::Video& video, const std::string& markup) {
    try {
        orvek::video::Text(markup).parse(video);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The markup without the icons whose pictures the texture registry lacks.
std::string withKnownIcons(orvek::video::Video& video, const std::string& markup) {
    static const boost::regex ICON("<icon[^>]*texture=['\"]([^'\"]*)['\"][^>]*/>");
    std::string result;
    auto last = markup.cbegin();
    for (boost::sregex_iterator icon(markup.begin(), markup.end(), ICON), end; icon != end; ++icon) {
        const boost::smatch& match = *icon;
        result.append(last, match[0].first);
        if (video.getTextureManager()->contains(match[1].str()) != nullptr) {
            result.append(match[0].first, match[0].second);
        } else {
            ORVEK_WARNING("The picture \"" + match[1].str() + "\" is missing; its icon is left out.");
        }
        // Steps past the icon whether it was kept or dropped, so the next append starts with the
        // text behind it.
        last = match[0].second;
    }
    result.append(last, markup.cend());
    return result;
}

} // namespace

std::string SafeMarkup::of(orvek::video::Video& video, const std::string& markup) {
    const std::string known = markup.find("<icon") == std::string::npos ? markup : withKnownIcons(video, markup);
    if (reads(video, known)) {
        return known;
    }
    // Here the tags come out of the markup as it was given, not the form without the unknown
    // icons.
    static const boost::regex TAG("<[^>]*>");
    ORVEK_WARNING("A text does not read as markup; it is shown plain.");
    return boost::regex_replace(markup, TAG, "");
}

} // namespace tarsune::client::gui::world
