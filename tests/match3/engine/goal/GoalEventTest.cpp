// The goal event's typed target: each raise names its piece by type, the accessors answer
// for that type alone, and the observer sees the piece's identity.

#include "match3/engine/goal/GoalEvent.h"

#include <gtest/gtest.h>

#include "match3/engine/goal/GoalEventType.h"

namespace match3::testing {
namespace {

TEST(GoalEventTest, TheTargetAnswersOnlyForItsOwnTypeAndKeepsItsIdentity) {
    alignas(8) unsigned char storage[16] = {};
    auto* tile = reinterpret_cast<Tile*>(storage);
    auto* cover = reinterpret_cast<Cover*>(storage + 8);
    GoalEvent* event = GoalEvent::Make(GoalEventType::JamFlows, tile);
    EXPECT_EQ(event->tile(), tile);
    EXPECT_EQ(event->chip(), nullptr);
    EXPECT_EQ(event->cover(), nullptr);
    EXPECT_EQ(static_cast<const void*>(event->source()), static_cast<const void*>(tile));
    EXPECT_EQ(event->extraObject(), nullptr);
    event->dispose();

    event = GoalEvent::Make(GoalEventType::MagnetMoves, cover, cover);
    EXPECT_EQ(event->cover(), cover);
    EXPECT_EQ(event->tile(), nullptr);
    EXPECT_EQ(static_cast<const void*>(event->extraObject()), static_cast<const void*>(cover));
    EXPECT_FALSE(event->consumed);
    event->dispose();
}

}  // namespace
}  // namespace match3::testing
