/*
 * Shared groundwork for the client's scenes: it passes sounds on to an optional listener, looks up
 * settings, reads scene files and sets up the update queues. findSettings() feeds the
 * readSetting() template, which turns a null result into its `absent` value. The two path helpers
 * build the kind of paths that readSettingsFile() chooses between.
 */
#include "game/Client/Scene/Scene.h"

#include <algorithm>
#include <filesystem>

#include <boost/property_tree/ptree.hpp>

#include "engine/Core/CPU.h"
#include "engine/Core/Core.h"
#include "engine/Core/XMLReader.h"
#include "engine/Scene/SceneFactory.h"
#include "engine/Scene/UpdateQueue.h"
#include "game/Client/Scene/SoundListener.h"
#include "game/Core/Data.h"

namespace tarsune::client::scene {

Scene::Scene(orvek::video::Video& video, orvek::core::Core* core, orvek::audio::Audio* audio,
             orvek::input::Input* input)
    : orvek::scene::Scene(video, core, audio, input), core(core) {}

Scene::~Scene() = default;

void Scene::tellSoundPlayed(orvek::scene::Component& source, const std::string& name) const {
    if (soundListener != nullptr) {
        soundListener->onSoundPlayed(source, name);
    }
}

const orvek::core::ConfigManager* Scene::findSettings(const std::string& name) const {
    // The checks run left to right, so a missing core or config manager ends the lookup before it
    // is dereferenced.
    if (core == nullptr || core->getConfigManager() == nullptr || core->getConfigManager()->contains(name) == nullptr) {
        return nullptr;
    }
    return core->getConfigManager();
}

std::string Scene::getDataSettingsPath(const std::string& fileName) {
    return tarsune::core::Data::DIRECTORY + "Scene/" + fileName;
}

std::string Scene::getUserSettingsPath(const std::string& fileName) {
    return tarsune::core::Data::getUserDirectory(tarsune::core::Data::DIRECTORY + "Scene/") + fileName;
}

boost::property_tree::ptree Scene::readSettingsFile(const std::string& dataPath, const std::string& userPath) {
    // The player's file replaces the game's as a whole: a key missing from it is not filled in
    // from the data folder.
    const bool user = !userPath.empty() && std::filesystem::exists(userPath);
    boost::property_tree::ptree tree;
    orvek::core::XMLReader::readFile(user ? userPath : dataPath, tree);
    return tree;
}

void Scene::createUpdateQueues(unsigned int serial, std::initializer_list<unsigned int> parallel) {
    // A core count of 0 still gives each parallel queue one thread.
    const unsigned int threads = std::max(1u, orvek::core::CPU::getHardwareConcurrency());
    addUpdateQueue(getFactory()->createUpdateQueue(serial, 1));
    for (const unsigned int id : parallel) {
        addUpdateQueue(getFactory()->createUpdateQueue(id, threads));
    }
}

} // namespace tarsune::client::scene
