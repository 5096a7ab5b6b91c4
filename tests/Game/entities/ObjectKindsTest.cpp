// The list of kinds of level object is the one place a kind lives: the level builds each kind as
// its factory does, unlisted types stay plain objects, and the loading screen preloads every
// kind's pictures.
#include "EntityFixture.h"

#include "entities/Level.h"
#include "entities/Object.h"
#include "entities/ObjectKinds.h"
#include "level/Definitions.h"
#include "level/FileNameOrder.h"
#include "menus/LoadingMenu.h"

#include <algorithm>
#include <set>
#include <typeinfo>

using namespace entities_test;
using Grimvale::ObjectKind;
using Grimvale::ObjectKinds;

namespace
{
// The type numbers in list order. They are the parameters of `ObjectKindBuildTest`, so each listed
// kind becomes one test case.
std::vector<int32_t> kindTypes()
{
    std::vector<int32_t> types;
    for (const ObjectKind& kind : ObjectKinds::all())
        types.push_back(kind.type);
    return types;
}

TEST(ObjectKindsTest, EveryKindHasANameANumberAndAFactoryOfItsOwn)
{
    std::set<std::string> names;
    std::set<int32_t> types;
    for (const ObjectKind& kind : ObjectKinds::all())
    {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(names.insert(kind.name).second) << "the name is taken";
        EXPECT_TRUE(types.insert(kind.type).second) << "the number is taken";
        EXPECT_NE(nullptr, kind.make);
        // Comparing addresses checks that `forType` returns this very entry, not just an equal
        // copy.
        EXPECT_EQ(&ObjectKinds::forType(kind.type), &kind);
    }
    EXPECT_EQ(Grimvale::OBJECT_TYPE_PLAIN, ObjectKinds::all().front().type) << "the plain object comes first";
}

TEST(ObjectKindsTest, ATypeWithoutAKindIsAPlainObject)
{
    // Types with no entry, including a negative one, resolve to the first entry, which the test
    // above requires to be the plain object.
    for (int32_t type : {0, 2, 6, 9, 15, -1})
    {
        SCOPED_TRACE(type);
        EXPECT_EQ(&ObjectKinds::all().front(), &ObjectKinds::forType(type));
    }
}

TEST(ObjectKindsTest, TheLoadingScreenPreloadsEveryKindsPictures)
{
    const auto& preloaded = Grimvale::LoadingMenu::getPreloadedPictures();
    for (const ObjectKind& kind : ObjectKinds::all())
        for (const std::string& picture : kind.pictures)
            EXPECT_NE(preloaded.end(), std::find(preloaded.begin(), preloaded.end(), picture))
                << picture << " of " << kind.name;
}

TEST(ObjectKindsTest, TheLoadingScreenLoadsEachPictureOnceInFileNameOrder)
{
    const auto& preloaded = Grimvale::LoadingMenu::getPreloadedPictures();
    const Grimvale::FileNameOrder order;
    // Each neighbouring pair must be in `FileNameOrder`. A pair out of order, or a picture that
    // breaks the order, fails at that index.
    for (std::size_t i = 1; i < preloaded.size(); ++i)
        EXPECT_TRUE(order(preloaded[i - 1], preloaded[i])) << preloaded[i - 1] << " before " << preloaded[i];
}

// Each kind built through a level file, against the same definition made by the kind's factory.
class ObjectKindBuildTest : public EntityFixture, public testing::WithParamInterface<int32_t>
{
protected:
    // The first of the game's definitions of the type; empty when it has none.
    std::shared_ptr<const Grimvale::ObjectDefinition> gameDefinition(int32_t type)
    {
        // The definitions are loaded again on every call. The first match depends on the iteration
        // order of `getObjectDefinitions`.
        definitions.load();
        for (const auto& [id, definition] : definitions.getObjectDefinitions())
            if (definition->type == type)
                return definition;
        return nullptr;
    }

    Grimvale::Definitions definitions;
};

TEST_P(ObjectKindBuildTest, TheLevelBuildsTheKindAsItsFactoryDoes)
{
    const ObjectKind& kind = ObjectKinds::forType(GetParam());
    const auto definition = gameDefinition(kind.type);
    ASSERT_TRUE(definition) << "the game has no definition of type " << kind.type;
    LevelText level;
    level.objects = object(definition->id, 0.0F, 0.0F);
    ASSERT_TRUE(build(level));
    ASSERT_EQ(1U, world->level->getEntities().size());
    // The kind's factory is given the same definition, with id 1, true and the test world. Only
    // the class of the result is compared, not its placement.
    const auto made = kind.make(1, definition, true, world);
    ASSERT_TRUE(made);
    const Grimvale::Entity& built = *world->level->getEntities().front();
    EXPECT_EQ(typeid(*made), typeid(built)) << "built " << typeid(built).name();
}

// Each case is named after the kind's name, so gtest needs those names to be made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ObjectKindBuildTest, testing::ValuesIn(kindTypes()),
                         [](const testing::TestParamInfo<int32_t>& info)
                         { return ObjectKinds::forType(info.param).name; });
} // namespace
