// The unit model factory's table: each model kind with a class, on the map
// and in the workshop preview; none for None and unknown kinds.

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

#include "game/Client/Scene/Unit/ATV.h"
#include "game/Client/Scene/Unit/Aircraft.h"
#include "game/Client/Scene/Unit/BiologicalUnit.h"
#include "game/Client/Scene/Unit/Colonizer.h"
#include "game/Client/Scene/Unit/Former.h"
#include "game/Client/Scene/Unit/Mech.h"
#include "game/Client/Scene/Unit/Tank.h"
#include "game/Client/Scene/Unit/UnitFactory.h"
#include "game/Client/Scene/Unit/Watercraft.h"
#include "game/Client/Scene/WorkshopScene.h"
#include "tests/game/Client/Scene/WeaponTesting.h"

namespace {

using orvek::core::Vector;
using SceneUnit = tarsune::client::scene::unit::Unit;
using tarsune::client::scene::unit::UnitFactory;
namespace unit = tarsune::client::scene::unit;

// Asks UnitFactory::create for a scene unit of each kind number from 0 to 9, once for a world unit
// on the map and once for a bare unit spec in a workshop scene, and compares both results with one
// table. The fixture adds nothing to its base, whose singleMembers and start the test calls before
// it adds the tank.
class UnitFactoryTest : public weapontesting::WeaponTest {};

TEST_F(UnitFactoryTest, EachModelKindWithAClassGetsItOnTheMapAndInTheWorkshop) {
    singleMembers({"Tank0"});
    start();
    const weapontesting::WorldUnit& tank = addUnit("Tank0", at(0, 0), 0, "Cannon");
    maptesting::Window& window = maptesting::Window::get();
    tarsune::client::scene::WorkshopScene workshop(*world, window.getVideo(), nullptr, nullptr, &window.getInput(),
                                                   "Test", Vector(64.0f, 64.0f, 0.0f, 1.0f));
    const tarsune::world::UnitSpec spec = tank.getSpec();
    // The index is the kind number, so Aircraft is 0, Tank 6 and BiologicalUnit 8. The null
    // entries at 5 and 9 are kinds that must give no object; inserting an entry shifts what is
    // expected of the later numbers.
    const std::vector<const std::type_info*> kinds = {
        &typeid(unit::Aircraft), &typeid(unit::ATV),       &typeid(unit::Colonizer),  &typeid(unit::Former),
        &typeid(unit::Mech),     nullptr,                  &typeid(unit::Tank),       &typeid(unit::Watercraft),
        &typeid(unit::BiologicalUnit), nullptr,
    };
    for (unsigned int kind = 0; kind < kinds.size(); ++kind) {
        SCOPED_TRACE(kind);
        std::unique_ptr<SceneUnit> onMap(UnitFactory::create(kind, tank, *scene));
        std::unique_ptr<SceneUnit> preview(UnitFactory::create(kind, spec, workshop));
        if (kinds[kind] == nullptr) {
            EXPECT_EQ(onMap, nullptr);
            EXPECT_EQ(preview, nullptr);
            continue;
        }
        ASSERT_NE(onMap, nullptr);
        ASSERT_NE(preview, nullptr);
        // typeid of the dereferenced pointer is the object's exact class, so a subclass of the
        // expected one fails here where a dynamic_cast would accept it.
        EXPECT_EQ(typeid(*onMap), *kinds[kind]);
        EXPECT_EQ(typeid(*preview), *kinds[kind]);
        EXPECT_EQ(onMap->getUnit(), &tank);
        EXPECT_EQ(preview->getUnitSpec(), &spec);
    }
    EXPECT_EQ(UnitFactory::create(1000u, tank, *scene), nullptr);
}

} // namespace
