/*
 * Checks forEachTouchedEntity on one body with four contacts. It must hand the owner of each
 * contact's second body to the callback in contact order, skipping bodies with no owner or an
 * expired one. It must stop as soon as the callback returns false, and return whether it reached
 * the end. Bodies are built with no physics world and a default definition.
 */
#include "entities/TouchedEntities.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Grimvale;

namespace
{
// Passing nullptr gives a body with no owner.
std::shared_ptr<Body> bodyOwnedBy(const std::shared_ptr<Entity>& owner)
{
    auto body = std::make_shared<Body>(std::weak_ptr<Physics>(), BodyDefinition());
    body->owner = owner;
    return body;
}

TEST(TouchedEntitiesTest, OnlyLivingOwnersAreHandedOnInOrderUntilOneStopsTheWalk)
{
    const auto first = std::make_shared<Entity>(1, EntityKind::OBJECT, std::weak_ptr<GameWorld>());
    const auto last = std::make_shared<Entity>(3, EntityKind::ENEMY, std::weak_ptr<GameWorld>());
    auto gone = std::make_shared<Entity>(2, EntityKind::PLAYER, std::weak_ptr<GameWorld>());
    const auto toucher = bodyOwnedBy(nullptr);
    // Contacts in order: owner 1, no owner, owner 2 (dropped below) and owner 3. So only 1 and 3
    // may reach the callback.
    for (const auto& other : {bodyOwnedBy(first), bodyOwnedBy(nullptr), bodyOwnedBy(gone), bodyOwnedBy(last)})
        toucher->contacts.push_back({nullptr, other, {}, 0.0F});
    // Drops this shared_ptr before any walk. The expected lists show the walk must then skip
    // entity 2.
    gone.reset();

    struct Case
    {
        const char* name;
        uint32_t stopAt; // the id whose touch ends the walk; 0 for none
        std::vector<uint32_t> handed;
        bool finished;
    };
    const Case cases[] = {
        {"walks them all", 0, {1, 3}, true},
        {"stops at the first", 1, {1}, false},
        {"stops at the last", 3, {1, 3}, false},
    };
    for (const auto& testCase : cases)
    {
        std::vector<uint32_t> handed;
        const bool finished =
            forEachTouchedEntity(*toucher,
                                 [&](const Contact& /*contact*/, const std::shared_ptr<Entity>& owner)
                                 {
                                     handed.push_back(owner->getId());
                                     // Returning false at stopAt ends the walk. stopAt 0 matches
                                     // no id here, so the walk finishes and returns true.
                                     return owner->getId() != testCase.stopAt;
                                 });
        EXPECT_EQ(handed, testCase.handed) << testCase.name;
        EXPECT_EQ(finished, testCase.finished) << testCase.name;
    }
}
} // namespace
