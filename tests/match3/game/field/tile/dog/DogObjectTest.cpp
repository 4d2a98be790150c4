// The dog's feeding timers and the animation each state shows.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "match3/engine/field/cover/CoverDog.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/tile/dog/DogObject.h"
#include "match3/game/field/view/SortLayer.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testsupport::FieldHarness;

// Empty compounds are enough here: the tests only ask whether an effect exists, not what it draws.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // DogChewingToIdle has no symbol: that state shows the idle picture.
    for (const char* name :
         {"DogIdleToMouthOpen", "DogMouthOpenToChewing", "DogChewing", "DogChewingToMouthOpen"})
        writer.symbol(std::string("GameField.Effects.") + name, writer.compound({}));
    return {writer.content(), "return {}", ""};
}

class DogObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // The field keeps a plain pointer to the board's engine, so it is set before the reset and
        // cleared again in TearDown. The board is declared after the harness and is destroyed
        // first, which would otherwise leave the field pointing at a dead engine.
        field().engine = &board.engine;
        field().reset();
        cover = CoverDog::Make(board.field);
        dog = DogObject::Make(*cover);
        field().addObject(*dog);
        dog->placeAtCellPosition(0, 0);
    }
    void TearDown() override {
        // The dog leaves the field first and its cover is disposed last, because the dog was made
        // from that cover.
        field().removeObject(*dog);
        field().reset();
        field().engine = nullptr;
        cover->dispose();
    }
    GameField& field() { return harness.field(); }

    // The dog is updated by dt first; the other three members must hold after that. An empty timer
    // means that none is running, as in idle.
    struct Step {
        double dt;
        int32_t state;
        std::optional<double> timer;
        bool animated;
    };
    void Expect(const Step* steps, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            dog->update(steps[i].dt);
            EXPECT_EQ(dog->state(), steps[i].state);
            // Both sides must agree on having a timer before either is dereferenced below. A
            // mismatch returns from this helper only, not from the calling test.
            ASSERT_EQ(dog->timer().has_value(), steps[i].timer.has_value());
            if (steps[i].timer) {
                EXPECT_NEAR(*dog->timer(), *steps[i].timer, 1e-9);
            }
            EXPECT_EQ(dog->dogView()->effect() != nullptr, steps[i].animated);
        }
    }

    FieldHarness harness{Content()};
    testing::AsciiBoard board{". .\n. .\n"};
    CoverDog* cover = nullptr;
    DogObject* dog = nullptr;
};

TEST_F(DogObjectTest, AFirstFeedingOpensChewsAndReturnsToIdleIn3Point2Seconds) {
    EXPECT_EQ(dog->dogView()->sortLayer(), SortLayer::CoverDog);
    EXPECT_EQ(dog->dogView()->effect(), nullptr);
    dog->openMouth(true);
    EXPECT_EQ(dog->state(), DogObject::StateIdleToMouthOpen);
    // Each timer takes the previous one's overshoot once.
    const Step steps[] = {
        {0.15, 1, 0.05, true},         {0.1, 3, 0.45, true},        {0.5, 4, 1.95, true},
        {1.9, 4, 0.05, true},          {0.1, 6, 0.45, false},       {0.4, 6, 0.05, false},
        {0.1, 0, std::nullopt, false}, {5, 0, std::nullopt, false},
    };
    Expect(steps, std::size(steps));
}

TEST_F(DogObjectTest, AnotherChainWhileChewingOpensTheMouthAgain) {
    struct Case {
        int32_t from;
        bool isFirst;
        int32_t to;
        double timer;
    };
    // A first feeding leads to state 1 from idle or from 6, but to 5 from 3 or 4. A later one goes
    // straight to 3 from each state listed for it.
    const Case cases[] = {
        {0, true, 1, 0.2}, {1, true, 1, 0.2},  {3, true, 5, 0.2},  {4, true, 5, 0.2},
        {6, true, 1, 0.2}, {0, false, 3, 0.5}, {4, false, 3, 0.5}, {6, false, 3, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.isFirst ? " first" : " again"));
        // From idle, one state further each update: 1, 3, 4, 6.
        if (c.from != 0)
            dog->openMouth(true);
        // 0.25 outlasts the 0.2 s of state 1 by 0.05, 0.5 ends the 0.45 s left of state 3, and 2.0
        // ends the 1.95 s left of state 4. Two updates therefore reach 4 and three reach 6.
        const double steps[] = {0.25, 0.5, 2.0};
        const int reached = c.from == 1   ? 0
                            : c.from == 3 ? 1
                            : c.from == 4 ? 2
                            : c.from == 6 ? 3
                                          : 0;
        for (int i = 0; i < reached; ++i)
            dog->update(steps[i]);
        ASSERT_EQ(dog->state(), c.from);
        dog->openMouth(c.isFirst);
        EXPECT_EQ(dog->state(), c.to);
        ASSERT_TRUE(dog->timer().has_value());
        // The new timer has its full length: nothing is carried over from the interrupted state,
        // such as the 1.95 s still left when state 4 is cut short.
        EXPECT_DOUBLE_EQ(*dog->timer(), c.timer);
        // Back to idle, one state an update.
        for (int i = 0; i < 5; ++i)
            dog->update(10);
        // One dog serves all the cases, so each has to end in idle for the next one to count its
        // updates from there.
        ASSERT_EQ(dog->state(), DogObject::StateIdle);
    }
}

TEST(DogAnimationTest, EveryStateButIdleHasItsAnimation) {
    EXPECT_EQ(DogObject::Animation(0), nullptr);
    EXPECT_EQ(DogObject::Animation(2), nullptr) << "there is no state 2";
    EXPECT_STREQ(DogObject::Animation(1), "DogIdleToMouthOpen");
    EXPECT_STREQ(DogObject::Animation(3), "DogMouthOpenToChewing");
    EXPECT_STREQ(DogObject::Animation(4), "DogChewing");
    EXPECT_STREQ(DogObject::Animation(5), "DogChewingToMouthOpen");
    // State 6 has a name although Content() gives it no symbol, so its missing effect in the
    // timing test comes from the bundle, not from this lookup.
    EXPECT_STREQ(DogObject::Animation(6), "DogChewingToIdle");
}

}  // namespace
}  // namespace match3
