/*
 * Checks that watched objects and their watchers stay consistent whichever side is destroyed
 * first. A watcher registers with its target and unregisters when it goes; a target that goes
 * first calls forgetWatched so that the watcher can drop its pointer. Link applies the same scheme
 * to a single pointer, with an optional callback.
 */
#include "engine/Core/Watched.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Core/Link.h"
#include "engine/Core/Watcher.h"

namespace {

using orvek::core::Link;
using orvek::core::Watched;
using orvek::core::Watcher;

class Target : public Watched {};

// Keeps a list of targets, as a light manager or a blink does.
class Holder : public Watcher {
public:
    // The list holds only living targets here, because forgetWatched has taken out those destroyed
    // earlier.
    ~Holder() override {
        for (Target* target : targets) {
            target->removeWatcher(*this);
        }
    }
    void add(Target& target) {
        targets.push_back(&target);
        target.addWatcher(*this);
    }
    void forgetWatched(const Watched& watched) override {
        ++told;
        // Only addresses are compared, so nothing is read from the object going away. Every
        // matching entry is erased, since the target was perhaps added twice and the call comes
        // once.
        std::erase_if(targets, [&watched](const Target* target) { return target == &watched; });
    }
    std::vector<Target*> targets;
    int told = 0;
};

TEST(Watched, ATargetGoingFirstIsForgottenOnceWhateverTheNumberOfLinks) {
    Holder holder;
    auto gone = std::make_unique<Target>();
    // Declared after the holder, so it is destroyed before it and is forgotten the same way.
    Target kept;
    holder.add(*gone);
    holder.add(kept);
    holder.add(*gone);
    EXPECT_EQ(gone->getWatcherCount(), 2u);
    gone.reset();
    EXPECT_EQ(holder.targets, std::vector<Target*>{&kept});
    EXPECT_EQ(holder.told, 1);
}

TEST(Watched, AHolderGoingFirstLeavesNoLinkBehind) {
    Target target;
    {
        Holder holder;
        holder.add(target);
        holder.add(target);
        EXPECT_TRUE(target.isWatchedBy(holder));
    }
    EXPECT_EQ(target.getWatcherCount(), 0u);
    Holder other;
    Holder third;
    third.add(target);
    target.removeWatcher(other);
    EXPECT_EQ(target.getWatcherCount(), 1u) << "a watcher without links removes nothing";
    target.removeWatcher(third);
    // Emptied so that the holder's destructor does not remove itself a second time.
    third.targets.clear();
    EXPECT_EQ(target.getWatcherCount(), 0u);
}

TEST(Watched, ACopyStartsWithoutWatchers) {
    Target original;
    Holder holder;
    holder.add(original);
    // A copy that inherited watchers would report to a holder that never registered with it.
    Target copy(original);
    EXPECT_EQ(copy.getWatcherCount(), 0u);
    EXPECT_EQ(original.getWatcherCount(), 1u);
}

TEST(Link, TurnsNullWhenItsTargetGoesAndRunsItsCallback) {
    int forgotten = 0;
    Link<Target> link([&forgotten] { ++forgotten; });
    auto first = std::make_unique<Target>();
    auto second = std::make_unique<Target>();
    link = first.get();
    link = second.get();
    EXPECT_EQ(first->getWatcherCount(), 0u) << "relinking lets go of the old target";
    first.reset();
    // The link had already moved on, so the end of its former target must not trigger the
    // callback.
    EXPECT_EQ(forgotten, 0);
    EXPECT_EQ(link.get(), second.get());
    Link<Target> copy(link);
    second.reset();
    EXPECT_EQ(link.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    EXPECT_EQ(forgotten, 1) << "the copy has no callback";
}

TEST(Link, ALinkGoingFirstUnregisters) {
    Target target;
    {
        Link<Target> link;
        link.set(&target);
        EXPECT_EQ(target.getWatcherCount(), 1u);
    }
    EXPECT_EQ(target.getWatcherCount(), 0u);
}

} // namespace
