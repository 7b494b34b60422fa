#pragma once

// The sounds a scene's objects play, by the object, for the map tests to
// read back. An object's record goes with the object.

#include <map>
#include <string>
#include <vector>

#include "engine/Core/Watcher.h"
#include "engine/Scene/Component.h"
#include "game/Client/Scene/SoundListener.h"

namespace maptesting {

class SoundRecorder : public tarsune::client::scene::SoundListener, public orvek::core::Watcher {
public:
    SoundRecorder() = default;
    ~SoundRecorder() override {
        for (auto& [source, names] : played) {
            const_cast<orvek::core::Watched*>(source)->removeWatcher(*this);
        }
    }

    void onSoundPlayed(orvek::scene::Component& source, const std::string& name) override {
        auto [entry, added] = played.try_emplace(&source);
        if (added) {
            source.addWatcher(*this);
        }
        entry->second.push_back(name);
    }

    void forgetWatched(const orvek::core::Watched& watched) override { played.erase(&watched); }

    // The names the object played, in order.
    std::vector<std::string> of(const orvek::scene::Component& source) const {
        const auto entry = played.find(&source);
        return entry == played.end() ? std::vector<std::string>() : entry->second;
    }

private:
    std::map<const orvek::core::Watched*, std::vector<std::string>> played;
};

} // namespace maptesting
