#pragma once

#include <exception>
#include <initializer_list>
#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

#include "engine/Core/ConfigManager.h"
#include "engine/Scene/Scene.h"

namespace tarsune::client::scene {

class SoundListener;

// The base of the client's scenes: the map, the unit-design preview and the minimap.
class Scene : public orvek::scene::Scene {
public:
    Scene(orvek::video::Video& video, orvek::core::Core* core, orvek::audio::Audio* audio,
          orvek::input::Input* input);
    ~Scene() override;

    // Not owned; none unless set.
    void setSoundListener(SoundListener* value) { soundListener = value; }
    SoundListener* getSoundListener() const { return soundListener; }
    // Tells the listener, if there is one, that the object plays the sound.
    void tellSoundPlayed(orvek::scene::Component& source, const std::string& name) const;

    // The setting `name` as `read(settings, name)` makes it of the core's settings:
    // `absent` where the scene runs without a core, the core keeps no settings or
    // they hold no such name, `unreadable` where `read` throws on its text.
    template <typename T, typename Read>
    T readSetting(const std::string& name, const T& absent, const T& unreadable, Read read) const {
        const orvek::core::ConfigManager* settings = findSettings(name);
        if (settings == nullptr) {
            return absent;
        }
        try {
            return read(*settings, name);
        } catch (const std::exception&) {
            return unreadable;
        }
    }

protected:
    // The paths of a scene settings file: the game's in the data folder's
    // "Scene/", and the player's copy of it in the user folder.
    static std::string getDataSettingsPath(const std::string& fileName);
    static std::string getUserSettingsPath(const std::string& fileName);
    // Reads the player's copy of a settings file where there is one (an empty
    // path for none), else the game's.
    static boost::property_tree::ptree readSettingsFile(const std::string& dataPath, const std::string& userPath);
    // The serial update queue, run by one thread, and the parallel ones, each run
    // by as many threads as the machine has cores.
    void createUpdateQueues(unsigned int serial, std::initializer_list<unsigned int> parallel);

private:
    const orvek::core::ConfigManager* findSettings(const std::string& name) const;

    orvek::core::Core* core;
    SoundListener* soundListener = nullptr;
};

} // namespace tarsune::client::scene
