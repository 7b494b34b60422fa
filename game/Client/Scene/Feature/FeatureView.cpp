/*
 * Translates the world's messages into feature groups, one for each territory ID. The constructor
 * subscribes to the world, and from then on onMessage creates, refreshes or removes groups.
 * Territory messages can create a group, while city messages can only refresh one that exists.
 */
#include "game/Client/Scene/Feature/FeatureView.h"

#include "engine/Core/Message.h"
#include "game/Client/Scene/WorldScene.h"
#include "game/World/City.h"
#include "game/World/Territory.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene::feature {

using tarsune::world::WorldMessage;

FeatureView::FeatureView(WorldScene& scene) : worldScene(scene) {
    scene.getWorld().addReceiver(this);
}

FeatureView::~FeatureView() {
    groups.deleteAll(true);
}

void FeatureView::onMessage(const orvek::core::Message& message) {
    // The casts below rely on the message type to tell what the data pointer refers to, so
    // messages from other senders or without data stop here.
    if (message.getSender() != &worldScene.getWorld() || message.getData() == nullptr) {
        return;
    }
    switch (message.getType()) {
    case WorldMessage::TERRITORY_CREATED:
    case WorldMessage::TERRITORY_CHANGED: {
        // Created and changed share this path: the first message for an ID builds the group, and a
        // repeat refreshes it instead of adding a second one.
        const auto& territory = *static_cast<const tarsune::world::Territory*>(message.getData());
        if (FeatureGroup* group = groups.contains(territory.getID())) {
            group->refresh();
        } else {
            // A group whose construction throws is destroyed there and never stored.
            auto* added = new FeatureGroup(worldScene, territory);
            groups.add(added);
            worldScene.addToTerritoryNode(territory.getID(), added);
        }
        break;
    }
    case WorldMessage::CITY_CREATED:
    case WorldMessage::CITY_CHANGED: {
        // The city's look follows its own record, which may come after its
        // tile's in a batch.
        const auto& city = *static_cast<const tarsune::world::City*>(message.getData());
        if (city.getTerritory() != nullptr) {
            // Without a group there is nothing to refresh. When the territory's own message builds
            // one, the group's constructor looks at the city as it is by then.
            if (FeatureGroup* group = groups.contains(city.getTerritory()->getID())) {
                group->refresh();
            }
        }
        break;
    }
    case WorldMessage::TERRITORY_REMOVED: {
        const auto& territory = *static_cast<const tarsune::world::Territory*>(message.getData());
        groups.remove(territory.getID(), true);
        break;
    }
    default:
        break;
    }
}

} // namespace tarsune::client::scene::feature
