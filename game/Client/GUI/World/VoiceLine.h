#pragma once

#include <string>

#include "engine/Audio/MusicSource.h"

namespace orvek::audio {
class Audio;
class Mixer;
} // namespace orvek::audio

namespace orvek::core {
class Core;
}

namespace tarsune::client::gui::world {

// The spoken recording of a language text, streamed on a source of its own in
// the volume group "Voice". A recording is the music resource "Languages/",
// the spoken language (the setting SpokenLanguage, English without one), "/"
// and the language key of the text it speaks. A text without a recording is
// skipped in silence.
class VoiceLine {
public:
    explicit VoiceLine(orvek::audio::Mixer& mixer);

    // The name of the recording of a language key in the spoken language.
    static std::string nameOf(const orvek::core::Core* core, const std::string& key);

    // Plays the named recording from its start; without it (or without
    // audio) what was speaking stops. The name is kept either way.
    void play(orvek::audio::Audio* audio, const std::string& name);
    void stop() { source.stop(); }
    // Forgets the name; what speaks goes on.
    void clear() { name.clear(); }

    // The name last given (empty: none since the last clear).
    const std::string& getName() const { return name; }
    orvek::audio::MusicSource& getSource() { return source; }

private:
    orvek::audio::MusicSource source;
    std::string name;
};

} // namespace tarsune::client::gui::world
