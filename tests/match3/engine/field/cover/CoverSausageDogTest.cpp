/*
 * Checks how a dog eats the lines of sausage links that end at its cell. A typical test lays links
 * and a dog on a PieceRig, plans hits for tick 10, runs the engine to a chosen tick and compares
 * the transcript, the goals or the pending bites. The hit books a bite on a chain, the feeding
 * that starts at tick 11 uses one bite and removes the far link, and a dog with no links left
 * after a feeding goes away. The expected ticks build on that one-tick gap between hit and
 * feeding.
 */
#include "match3/engine/field/cover/CoverDog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/EngineRNG.h"
#include "match3/engine/field/cover/CoverSausage.h"
#include "match3/engine/hit/HitQueue.h"
#include "match3/engine/support/PieceRig.h"
#include "match3/level/Side.h"

using namespace match3;
using namespace match3::testing;

namespace {

using Lines = std::vector<std::string>;

// The side points along the line toward the dog, so links to its left take Side::Right.
// pendingBites goes by the same side: pendingBites(Side::Right) counts the bites on the chain that
// lies left of the dog.
CoverSausage* link(PieceRig& rig, int32_t row, int32_t column, const Side& side) {
    CoverSausage* cover = CoverSausage::Make(rig.field, &side);
    rig.cell(row, column).putCover(rig.field, cover);
    return cover;
}

CoverDog* dog(PieceRig& rig, int32_t row, int32_t column) {
    CoverDog* cover = CoverDog::Make(rig.field);
    rig.cell(row, column).putCover(rig.field, cover);
    return cover;
}

// Asks the field instead of a kept pointer, so a link that has decayed and left its cell answers
// false and the old object is not touched.
bool hasLink(PieceRig& rig, int32_t row, int32_t column, const Side& side) {
    return CoverSausage::FindSausageAt(rig.field, row, column, side, false) != nullptr;
}

TEST(CoverSausageDogTest, AHitOnOneLinkOfFiveEatsTheFarLinkAndTheChainEndsOneCellCloser) {
    PieceRig rig(1, 6);
    for (int32_t c = 0; c < 5; ++c)
        link(rig, 0, c, Side::Right);
    dog(rig, 0, 5);
    const EngineConstants& k = rig.constants;
    rig.at(10, [&] { rig.hit(0, 2, HitSource::ID_MATCH, 1); });
    rig.runUntil(10 + k.DogFeedTimeFirst + 1);
    const std::string feed = std::to_string(k.DogFeedTimeFirst);
    // The hit lands at tick 10 and the feeding starts at 11, so the eaten link decays
    // DogSausageDestroyTime after 11, not after 10.
    const std::string decay = std::to_string(11 + k.DogSausageDestroyTime);
    // The chain comes from the dog outward: (0,4), (0,3), the link hit (0,2), (0,1), (0,0).
    const std::string chain =
        "[CoverSausage#2, CoverSausage#3, CoverSausage#1, CoverSausage#4, CoverSausage#5]";
    // Numbers follow first mention in the transcript. The hit link is named first and becomes
    // CoverSausage#1, though it stands third in the chain; the eaten link at (0,0) is the last
    // one, CoverSausage#5.
    EXPECT_EQ(
        rig.transcript(),
        (Lines{"196 onCoverSausageHit(CoverSausage#1, " + chain + ", HitSource#1)",
               "195 onCoverDogEatsSausageChain(CoverDog#1, " + chain + ", true, " + feed + ")",
               "58 onCoverDestroyed(Cover#1, " + decay + ")", "60 onCoverDecays(Cover#1)",
               "goal dog_eats_sausage sausage_dog"}));
    EXPECT_FALSE(hasLink(rig, 0, 0, Side::Right));
    for (int32_t c = 1; c < 5; ++c)
        EXPECT_TRUE(hasLink(rig, 0, c, Side::Right)) << c;
    auto* theDog = CoverSausage::FindDogAt(rig.field, 0, 5, false);
    ASSERT_NE(theDog, nullptr);
    EXPECT_FALSE(theDog->isDestroyed()) << "a link still lies next to it";
    // The dog's levels are the links still joined to it: 5 - 1 = 4.
    EXPECT_EQ(theDog->getLevels(rig.field), 4);
}

TEST(CoverSausageDogTest, AHitOnTheDogBetweenEqualChainsDrawsOnceAndAPendingBiteDecidesWithout) {
    struct Case {
        bool pendingOnLeft;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.pendingOnLeft);
        PieceRig rig(1, 6);
        for (int32_t col = 0; col < 3; ++col)
            link(rig, 0, col, Side::Right);
        CoverDog* theDog = dog(rig, 0, 3);
        // This link stands right of the dog and points left. Three links against one still tie, so
        // the length of a chain does not weigh in the choice.
        CoverSausage* left = link(rig, 0, 4, Side::Left);
        EngineRNG expected;
        rig.at(10, [&] {
            if (c.pendingOnLeft)
                rig.hit(0, 4, HitSource::ID_MATCH, 1);
            // Copied after the bite on the link and before the hit on the dog, so the copy lags
            // behind the engine by just the draws that the dog's hit makes.
            expected = rig.engine.rng();
            rig.hit(0, 3, HitSource::ID_MATCH, 2);
        });
        rig.runUntil(11);
        // Both chains score 1000: the right one is the choice, and the left, the second of the
        // tie, takes it over when nextInt(2) answers 0. With a bite pending on the left, 1000
        // against 100 - 1 picks the right chain without a draw.
        const bool right = c.pendingOnLeft || expected.nextInt(2) != 0;
        // With a bite pending, the || above skips expected.nextInt(2), so the two generators agree
        // here if the engine drew nothing either. In the tie both have drawn once. An extra or a
        // missing draw would shift this next value.
        EXPECT_EQ(rig.engine.rng().nextInt(1 << 30), expected.nextInt(1 << 30)) << "the draws made";
        EXPECT_EQ(theDog->pendingBites(Side::Right), right ? 1 : 0);
        // The dog's bite comes on top of the booked one. Pending on the left gives Left 1 and
        // Right 1; without it the two sides share a single bite.
        EXPECT_EQ(theDog->pendingBites(Side::Left), (right ? 0 : 1) + (c.pendingOnLeft ? 1 : 0));
        (void)left;
    }
}

TEST(CoverSausageDogTest, ThreeBlastsOnALinkBeforeTheFeedingEatItAndTheDogLeaves) {
    PieceRig rig(1, 3);
    link(rig, 0, 1, Side::Right);
    CoverDog* theDog = dog(rig, 0, 2);
    const EngineConstants& k = rig.constants;
    rig.at(10, [&] {
        // Different tags make these separate blasts, so three bites are booked on a chain of one
        // link.
        for (int32_t tag = 1; tag <= 3; ++tag)
            rig.hit(0, 1, HitSource::ID_MATCH, tag);
    });
    rig.runUntil(12);
    // The feeding of tick 11 has used one bite: 3 - 1 = 2.
    EXPECT_EQ(theDog->pendingBites(Side::Right), 2);
    rig.runUntil(11 + k.DogFeedTimeFirst + 2);
    EXPECT_EQ(theDog->pendingBites(Side::Right), 0) << "the empty chain drops its bites";
    EXPECT_TRUE(theDog->isDestroyed());
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal dog_eats_sausage sausage_dog", "goal cover_destroyed sausage_dog"}));
    // The feeding runs from 11 for DogFeedTimeFirst, the dog is destroyed one tick after that, and
    // DogGoodByeTime counts from there.
    EXPECT_EQ(theDog->decayTimestamp, 11 + k.DogFeedTimeFirst + 1 + k.DogGoodByeTime);
}

TEST(CoverSausageDogTest, AFollowingFeedingUsesTheShorterFeedTime) {
    PieceRig rig(1, 4);
    link(rig, 0, 0, Side::Right);
    link(rig, 0, 1, Side::Right);
    dog(rig, 0, 2);
    const EngineConstants& k = rig.constants;
    rig.at(10, [&] {
        rig.hit(0, 1, HitSource::ID_MATCH, 1);
        rig.hit(0, 1, HitSource::ID_MATCH, 2);
    });
    // The second feeding starts one tick after the first ends, at 12 + DogFeedTimeFirst, and lasts
    // DogFeedTime.
    rig.runUntil(12 + k.DogFeedTimeFirst + k.DogFeedTime + 1);
    std::vector<std::string> feeds;
    for (const std::string& line : rig.listener.lines()) {
        // Cuts the line from the comma before true or false. Starting the backward search 8
        // characters from the end skips the comma before the feed time, which holds while that
        // time has at most four digits: in ", true, 1234)" the last comma is 7 from the end.
        if (line.find("onCoverDogEatsSausageChain") != std::string::npos)
            feeds.push_back(line.substr(line.rfind(", ", line.size() - 8)));
    }
    EXPECT_EQ(feeds, (Lines{", true, " + std::to_string(k.DogFeedTimeFirst) + ")",
                            ", false, " + std::to_string(k.DogFeedTime) + ")"}));
    EXPECT_TRUE(CoverSausage::FindDogAt(rig.field, 0, 2, false)->isDestroyed())
        << "both links eaten, the last gone before the feeding ended";
}

TEST(CoverSausageDogTest, OneFeedingEatsALinkFromEverySideWithBitesWithOneFeedTime) {
    PieceRig rig(3, 3);
    link(rig, 1, 0, Side::Right);
    link(rig, 0, 1, Side::Bottom);
    link(rig, 1, 2, Side::Left);
    CoverDog* theDog = dog(rig, 1, 1);
    // Two of the three chains get a bite. The link right of the dog gets none, so it has to
    // outlast the feeding and keep the dog in place.
    rig.at(10, [&] {
        rig.hit(1, 0, HitSource::ID_MATCH, 1);
        rig.hit(0, 1, HitSource::ID_MATCH, 2);
    });
    const EngineConstants& k = rig.constants;
    rig.runUntil(11 + k.DogFeedTimeFirst + 1);
    Lines feeds;
    for (const std::string& line : rig.listener.lines()) {
        if (line.find("onCoverDogEatsSausageChain") != std::string::npos)
            feeds.push_back(line);
    }
    const std::string feed = std::to_string(k.DogFeedTimeFirst);
    EXPECT_EQ(
        feeds,
        (Lines{"195 onCoverDogEatsSausageChain(CoverDog#1, [CoverSausage#1], true, " + feed + ")",
               "195 onCoverDogEatsSausageChain(CoverDog#1, [CoverSausage#2], true, " + feed + ")"}))
        << "the right chain, then the bottom one, in one feeding";
    EXPECT_EQ(rig.goals.texts(),
              (Lines{"goal dog_eats_sausage sausage_dog", "goal dog_eats_sausage sausage_dog"}));
    EXPECT_FALSE(theDog->isDestroyed()) << "the left link still lies next to it";
}

TEST(CoverSausageDogTest, OneBlastOverTheDogAndALinkGivesOneBiteInEitherOrder) {
    for (bool dogFirst : {false, true}) {
        SCOPED_TRACE(dogFirst);
        PieceRig rig(1, 3);
        link(rig, 0, 0, Side::Right);
        link(rig, 0, 1, Side::Right);
        CoverDog* theDog = dog(rig, 0, 2);
        rig.at(10, [&] {
            HitSource* hit = HitSource::Make(HitSource::ID_BOMB, 0, 5, 0, nullptr);
            HitQueue* queue = HitQueue::Begin(rig.field);
            // Both cells get the same HitSource, which makes them one blast. The dog and the link
            // would each book a bite for it, so the second of them has to notice that the blast
            // has already counted, whichever comes first.
            queue->addCell(&rig.cell(0, dogFirst ? 2 : 1), hit);
            queue->addCell(&rig.cell(0, dogFirst ? 1 : 2), hit);
            queue->apply();
            queue->end();
            hit->dispose();
        });
        rig.runUntil(11);
        EXPECT_EQ(theDog->pendingBites(Side::Right), 1);
    }
}

TEST(CoverSausageDogTest, ALineOfLinksWithAGapBeforeTheDogTakesNoHits) {
    PieceRig rig(1, 4);
    link(rig, 0, 0, Side::Right);
    link(rig, 0, 1, Side::Right);
    CoverDog* theDog = dog(rig, 0, 3);
    // Column 2 is empty, so the links do not reach the dog at column 3, and the hit leaves no line
    // in the transcript.
    rig.at(10, [&] { rig.hit(0, 0, HitSource::ID_MATCH, 1); });
    rig.runUntil(100);
    EXPECT_EQ(rig.transcript(), Lines{});
    EXPECT_EQ(theDog->getLevels(rig.field), 0);
}

TEST(CoverSausageDogTest, ADogWithoutAChainStaysWhenHit) {
    PieceRig rig(1, 2);
    CoverDog* theDog = dog(rig, 0, 1);
    // Having no links is not enough to send the dog away: here no feeding ever took place.
    rig.at(10, [&] { rig.hit(0, 1, HitSource::ID_MATCH, 1); });
    rig.runUntil(20000);
    EXPECT_FALSE(theDog->isDestroyed());
    EXPECT_EQ(rig.goals.texts(), Lines{});
}

TEST(CoverSausageDogTest, TheDogIsOvertargetedWhenTheMissilesCoverItsLiveLinks) {
    PieceRig rig(1, 4);
    link(rig, 0, 0, Side::Right);
    link(rig, 0, 1, Side::Right);
    CoverDog* theDog = dog(rig, 0, 2);
    // Answers how many missiles aim at a cell: 1 in the first onLinks columns, 0 for a null cell
    // and for the dog's own cell at column 2. One missile on two links is too few; two cover both.
    const auto locks = [](int32_t onLinks) {
        return [onLinks](const EngineCell* cell) {
            return cell && cell->column < 2 && cell->column < onLinks ? 1 : 0;
        };
    };
    EXPECT_FALSE(theDog->isOvertargetedBy(rig.field, locks(1)));
    EXPECT_TRUE(theDog->isOvertargetedBy(rig.field, locks(2)));
}

}  // namespace
