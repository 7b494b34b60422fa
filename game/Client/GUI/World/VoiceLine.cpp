/*
 * Finds the recording that belongs to a language key and plays it, one line at a time, on a single
 * source.
 */
#include "game/Client/GUI/World/VoiceLine.h"

#include "engine/Audio/Audio.h"
#include "engine/Audio/MusicManager.h"
#include "engine/Core/ConfigManager.h"
#include "engine/Core/Core.h"

namespace tarsune::client::gui::world {

VoiceLine::VoiceLine(orvek::audio::Mixer& mixer) : source(mixer, nullptr) {
    source.setVolumeGroup("Voice");
}

std::string VoiceLine::nameOf(const orvek::core::Core* core, const std::string& key) {
    std::string language = "English";
    // English stays when the core, its settings or the entry is missing: the key "A/B" then gives
    // "Languages/English/A/B".
    if (core != nullptr && core->getConfigManager() != nullptr) {
        if (const std::string* spoken = core->getConfigManager()->contains("SpokenLanguage")) {
            language = *spoken;
        }
    }
    return "Languages/" + language + "/" + key;
}

void VoiceLine::play(orvek::audio::Audio* audio, const std::string& value) {
    name = value;
    orvek::audio::Music* recording = audio != nullptr ? audio->getMusicManager()->contains(name) : nullptr;
    // Stopping here keeps the previous line from speaking on over a text it does not belong to.
    if (recording == nullptr) {
        source.stop();
        return;
    }
    source.setMusic(recording);
    source.play();
}

} // namespace tarsune::client::gui::world
