#pragma once

#include <functional>
#include <utility>

#include "engine/Core/EntityManager.h"
#include "engine/Core/Message.h"
#include "engine/Core/Messenger.h"
#include "game/World/World.h"
#include "game/World/WorldMessage.h"

namespace tarsune::client::scene {

// One view per world entity of a kind, indexed by the entity's ID and kept in
// step with the world's messages of that kind: made when the entity is created
// (a view for an ID the table holds already is refused and deleted, never
// shown), refreshed when it changes, deleted when it goes, and all deleted
// when the world is destroyed.
template <typename View, typename Entity>
class EntityViews : public orvek::core::Messenger {
public:
    // The world's messages of the kind.
    struct Messages {
        unsigned int created;
        unsigned int changed;
        unsigned int removed;
    };
    // The view of a new entity, null for none.
    using Create = std::function<View*(const Entity&)>;

    // A view that is refreshed once the table took it when refreshCreated is set.
    EntityViews(tarsune::world::World& world, const Messages& messages, Create create, bool refreshCreated)
        : world(world), messages(messages), create(std::move(create)), refreshCreated(refreshCreated) {
        world.addReceiver(this);
    }

    ~EntityViews() override {
        views.deleteAll(true);
        world.removeReceiver(this);
    }

    void onMessage(const orvek::core::Message& message) override {
        if (message.getSender() != &world) {
            return;
        }
        const unsigned int type = message.getType();
        if (type == tarsune::world::WorldMessage::WORLD_DESTROYED) {
            // The entities go with the world; so do their views.
            views.deleteAll(true);
            return;
        }
        if (type != messages.created && type != messages.changed && type != messages.removed) {
            return;
        }
        const auto* entity = static_cast<const Entity*>(message.getData());
        if (entity == nullptr) {
            return;
        }
        if (type == messages.created) {
            View* view = create(*entity);
            if (view == nullptr) {
                return;
            }
            if (views.contains(entity->getID()) != nullptr) {
                views.add(view);
                // Refused by the table: never shown.
                delete view;
                return;
            }
            views.add(view);
            if (refreshCreated) {
                view->refresh();
            }
        } else if (type == messages.changed) {
            if (View* view = views.contains(entity->getID())) {
                view->refresh();
            }
        } else {
            views.remove(entity->getID(), true);
        }
    }

    // Null beyond the table or for an empty slot.
    View* getView(unsigned int id) const { return views.contains(id); }

private:
    tarsune::world::World& world;
    const Messages messages;
    const Create create;
    const bool refreshCreated;
    orvek::core::EntityManager<View> views;
};

} // namespace tarsune::client::scene
