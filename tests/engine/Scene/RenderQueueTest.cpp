/*
 * Checks a render queue on its own by taking over the scene's part: items of probe components are
 * enlisted, then sort, bind, render and unbind run in that order. Probes and materials write what
 * happens to them into one shared log, and most checks compare that log, so both the set of calls
 * and their order count. The rest look at the renderer's model matrix, the queue's material and
 * the item comparison.
 */
#include "engine/Scene/RenderQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Core/Matrix.h"
#include "engine/Scene/Scene.h"
#include "engine/Video/Renderer.h"
#include "tests/engine/Scene/SceneTesting.h"

namespace {

using orvek::core::Matrix;
using orvek::core::Vector;
using scenetesting::filtered;
using scenetesting::Log;
using scenetesting::Probe;

// The order of the members is part of the design. Probes refer to the scene and write into the
// log, also when they are deleted, so they come last and are destroyed first.
class RenderQueueTest : public ::testing::Test {
protected:
    // Enlists the probes' items of the queue's number in the given order, then
    // runs the four steps as the scene does.
    void run(orvek::scene::RenderQueue& queue, const std::vector<Probe*>& probes) {
        // Some tests run the same queue twice; without this the items of the first run would be
        // drawn again.
        queue.clear();
        for (Probe* probe : probes) {
            for (const orvek::scene::RenderQueueItem& item : probe->getRenderQueueItems()) {
                // A component may have items for several queues, and only those of this number
                // belong here.
                if (item.getQueue() == queue.getID()) {
                    queue.add(item);
                }
            }
        }
        queue.sort();
        queue.bind();
        queue.render();
        queue.unbind();
    }

    // The fixture owns the probe and the caller gets a plain pointer. The pointer stays valid when
    // the vector grows, since only the owning pointers move, but not after probes is cleared.
    Probe* probe(const std::string& name, unsigned int queue, const std::string& material, int priority) {
        probes.push_back(std::make_unique<Probe>(scene, name, log));
        probes.back()->addToRenderQueue(queue, material, priority);
        return probes.back().get();
    }

    Log log;
    scenetesting::Stage stage;
    orvek::scene::Scene& scene = stage.getScene();
    std::vector<std::unique_ptr<Probe>> probes;
};

TEST_F(RenderQueueTest, SortedQueuesDrawByPriorityUnsortedOnesInRegistrationOrder) {
    struct Case {
        const char* what;
        bool sorted;
        std::vector<int> priorities;
        Log drawn;
    };
    const Case cases[] = {
        {"sorted", true, {3, 1, 2}, {"p1 render", "p2 render", "p3 render"}},
        {"unsorted", false, {3, 1, 2}, {"p3 render", "p1 render", "p2 render"}},
        {"negative first", true, {0, -5, 7, -1}, {"p-5 render", "p-1 render", "p0 render", "p7 render"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        // Deleting the probes of the previous case writes into the log that was just cleared. The
        // filter on "render" below keeps those lines out of the comparison.
        probes.clear();
        orvek::scene::RenderQueue queue(stage.getVideo(), 4, "");
        queue.setSorted(c.sorted);
        std::vector<Probe*> order;
        for (int priority : c.priorities) {
            // The name carries the priority, so priority -5 appears in the log as "p-5 render".
            order.push_back(probe("p" + std::to_string(priority), 4, "", priority));
        }
        run(queue, order);
        EXPECT_EQ(filtered(log, "render"), c.drawn);
    }
}

TEST_F(RenderQueueTest, SortingKeepsItemsOfOneMaterialTogether) {
    scenetesting::addMaterial(stage.getVideo(), "A", log);
    scenetesting::addMaterial(stage.getVideo(), "B", log);
    orvek::scene::RenderQueue queue(stage.getVideo(), 4, "");
    queue.setSorted(true);
    // Seven items of equal priority with their materials mixed, so only the material can decide
    // their order. The eighth, added below with priority 0, must come before them all although its
    // material is B.
    const char* materials[] = {"A", "B", "A", "", "B", "A", ""};
    std::vector<Probe*> order;
    for (int i = 0; i < 7; ++i) {
        order.push_back(probe("q" + std::to_string(i), 4, materials[i], 1));
    }
    order.push_back(probe("first", 4, "B", 0));
    run(queue, order);
    Log bound;
    // The blanks around the word leave out the unbind lines and the materials' own lines, which
    // start with "bind".
    for (const std::string& entry : filtered(log, " bind ")) {
        // What follows the last blank is the material's name, or "none".
        bound.push_back(entry.substr(entry.rfind(' ') + 1));
    }
    ASSERT_EQ(bound.size(), 8u);
    EXPECT_EQ(bound[0], "B");
    // Each material forms one run; no material sorts first.
    Log runs;
    // Starts at 1 because entry 0 is the item of priority 0. Neighbours with the same name are
    // folded into one: none, none, A, A, A, B, B becomes none, A, B.
    for (std::size_t i = 1; i < bound.size(); ++i) {
        if (runs.empty() || runs.back() != bound[i]) {
            runs.push_back(bound[i]);
        }
    }
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], "none");
    // Whether A or B comes first depends on their addresses, so just the number of runs is
    // checked.
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "A"), 1);
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "B"), 1);
    // The comparison itself: priority first, then the material's address with null first.
    const orvek::scene::RenderQueueItem& a = order[0]->getRenderQueueItems()[0];
    const orvek::scene::RenderQueueItem& none = order[3]->getRenderQueueItems()[0];
    const orvek::scene::RenderQueueItem& early = order[7]->getRenderQueueItems()[0];
    EXPECT_TRUE(orvek::scene::RenderQueue::compareItems(&none, &a));
    EXPECT_FALSE(orvek::scene::RenderQueue::compareItems(&a, &none));
    EXPECT_TRUE(orvek::scene::RenderQueue::compareItems(&early, &none));
    // An item must not come before itself; standard sorting requires this of a comparison.
    EXPECT_FALSE(orvek::scene::RenderQueue::compareItems(&a, &a));
}

TEST_F(RenderQueueTest, ItemsWithoutMaterialFollowTheComponentsDefault) {
    scenetesting::addMaterial(stage.getVideo(), "Day", log);
    scenetesting::addMaterial(stage.getVideo(), "Night", log);
    scenetesting::addMaterial(stage.getVideo(), "Own", log);
    orvek::scene::RenderQueue queue(stage.getVideo(), 4, "");
    Probe* follower = probe("follower", 4, "", 0);
    Probe* owner = probe("owner", 4, "Own", 0);
    // Changes the component's default, which applies to the follower's item because that item
    // names no material. The owner's item keeps its own material in both runs.
    follower->setMaterial("Day");
    owner->setMaterial("Day");
    run(queue, {follower, owner});
    follower->setMaterial("Night");
    owner->setMaterial("Night");
    // The items are the same as in the first run, so the default is looked up at drawing time and
    // not fixed when the item is made.
    run(queue, {follower, owner});
    EXPECT_EQ(filtered(log, " bind "), (Log{"follower bind Day", "owner bind Own", "follower bind Night",
                                            "owner bind Own"}));
    EXPECT_EQ(filtered(log, " unbind "), (Log{"follower unbind Day", "owner unbind Own", "follower unbind Night",
                                              "owner unbind Own"}));
}

TEST_F(RenderQueueTest, AQueueMaterialIsBoundAroundTheItemsWithTheIdentityModelMatrix) {
    scenetesting::addMaterial(stage.getVideo(), "Opaque", log);
    orvek::video::Renderer& renderer = *stage.getVideo().getRenderer();
    const Matrix moved(1.0f, 0.0f, 0.0f, 5.0f, 0.0f, 1.0f, 0.0f, 6.0f, 0.0f, 0.0f, 1.0f, 7.0f, 0.0f, 0.0f, 0.0f, 1.0f);

    orvek::scene::RenderQueue plain(stage.getVideo(), 4, "");
    EXPECT_EQ(plain.getMaterial(), nullptr);
    renderer.setModelMatrix(moved);
    run(plain, {probe("p", 4, "", 0)});
    // A queue without a material leaves the model matrix as it found it.
    EXPECT_EQ(renderer.getModelMatrix(), moved);
    EXPECT_EQ(log, (Log{"p bind none", "p render", "p unbind none"}));

    log.clear();
    orvek::scene::RenderQueue withMaterial(stage.getVideo(), 5, "Opaque");
    ASSERT_NE(withMaterial.getMaterial(), nullptr);
    run(withMaterial, {probe("q", 5, "", 0)});
    // The translation set above is still in force when this run starts, so the identity here comes
    // from binding the queue's material.
    EXPECT_EQ(renderer.getModelMatrix(), Matrix());
    EXPECT_EQ(log, (Log{"bind Opaque", "q bind none", "q render", "q unbind none", "unbind Opaque"}));

    // Unknown names leave the queue without material, without a complaint.
    orvek::scene::RenderQueue unknown(stage.getVideo(), 6, "Missing");
    EXPECT_EQ(unknown.getMaterial(), nullptr);
    withMaterial.setMaterial("");
    EXPECT_EQ(withMaterial.getMaterial(), nullptr);
}

TEST_F(RenderQueueTest, ADisabledQueueBindsButDrawsNothing) {
    scenetesting::addMaterial(stage.getVideo(), "Opaque", log);
    orvek::scene::RenderQueue queue(stage.getVideo(), 4, "Opaque");
    queue.setEnabled(false);
    run(queue, {probe("p", 4, "", 0)});
    EXPECT_EQ(log, (Log{"bind Opaque", "unbind Opaque"}));
    // The item was still collected; being disabled stops only the drawing.
    EXPECT_EQ(queue.getItems().size(), 1u);
}

TEST_F(RenderQueueTest, TwoItemsInOneQueueDrawTheComponentTwice) {
    orvek::scene::RenderQueue queue(stage.getVideo(), 4, "");
    Probe* twice = probe("twice", 4, "", 0);
    twice->addToRenderQueue(4, "", 0);
    // This item names queue 9, so run() passes over it, and two of the three items are drawn.
    twice->addToRenderQueue(9, "", 0);
    run(queue, {twice});
    EXPECT_EQ(filtered(log, "render"), (Log{"twice render", "twice render"}));
}

} // namespace
