// The aquarium object: its label (finite aquariums only) with the level, its empty state
// (endless aquariums without an open aquarium goal, the effect only on a change while on the
// field), the hit's side, shake and label, the fish fly-out, the destruction, the tags of the
// label, and the label leaving with the object.

#include <gtest/gtest.h>

#include <string>

#include "display/text/Text.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/cover/AquariumObject.h"
#include "match3/game/field/cover/AquariumView.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {
namespace {

using namespace destruction_test;

class AquariumObjectTest : public DestructionFixture {
protected:
    // An aquarium of the level (0: endless) shown at (1, 1).
    AquariumObject& aquarium(int32_t level) {
        CoverBound& cover =
            shownCover(CoverBound::Make(board->field, CoverBound::TYPE_AQUARIUM, level, false));
        covers.push_back(&cover);
        auto* object = dynamic_cast<AquariumObject*>(field().cells().getObjectMapping(cover));
        EXPECT_NE(object, nullptr);
        takeEffects();
        return *object;
    }
    CoverBound& coverOf(size_t i) { return *covers[i]; }

    std::vector<CoverBound*> covers;
};

TEST_F(AquariumObjectTest, AFiniteAquariumShowsItsLevelOnALabelAtItsTopRight) {
    AquariumObject& object = aquarium(3);
    EXPECT_FALSE(object.infinite());
    EXPECT_TRUE(object.addedToField());
    EXPECT_EQ(object.level(), 3);
    ASSERT_NE(object.aquariumView(), nullptr);
    EXPECT_EQ(object.aquariumView()->sortLayer(), SortLayer::Aquarium);
    EXPECT_FALSE(object.aquariumView()->empty());
    EffectObject* label = object.label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->field(), &field());
    ASSERT_NE(object.labelText(), nullptr);
    EXPECT_EQ(object.labelText()->getText(), "3");
    EXPECT_EQ(object.labelText()->width(), 50);
    EXPECT_EQ(object.labelText()->height(), 60);
    EXPECT_EQ(object.labelText()->transform().x(), -24);
    EXPECT_EQ(object.labelText()->transform().y(), -31);
    EXPECT_EQ(field().aquariumManager.aquariums().size(), 1u);
    EXPECT_TRUE(takeEffects().empty()) << "a finite aquarium is never empty";
}

TEST_F(AquariumObjectTest, AnEndlessAquariumHasNoLabelAndStartsEmptyWithoutItsEffect) {
    AquariumObject& object = aquarium(0);
    EXPECT_TRUE(object.infinite());
    EXPECT_EQ(object.label(), nullptr);
    EXPECT_TRUE(object.aquariumView()->empty()) << "no aquarium goal is open";
    EXPECT_TRUE(takeEffects().empty());
    // A goal opens: full; it closes: empty again, this time with the effect, once.
    object.setHasTask(true);
    EXPECT_FALSE(object.aquariumView()->empty());
    object.setHasTask(false);
    object.setHasTask(false);
    EXPECT_TRUE(object.aquariumView()->empty());
    EXPECT_EQ(takeEffects(), (Lines{"CoverAquariumEmpty"}));
    // The label's tags do nothing without a label.
    object.notifyTag("#label", "spawn");
    object.notifyTag("#label", "destroy");
    EXPECT_TRUE(takeEffects().empty());
    // An endless aquarium's hit keeps level 0 and shows no fly-out (the presenter's rule);
    // the hit itself still shakes.
    object.onHit();
    EXPECT_EQ(object.level(), 0);
    EXPECT_TRUE(object.shouldShowFish);
    EXPECT_EQ(takeEffects(), (Lines{"CoverAquariumShake"}));
}

TEST_F(AquariumObjectTest, HitsTurnTheSideShakeAndLowerTheLabel) {
    AquariumObject& object = aquarium(3);
    CoverBound& cover = coverOf(0);
    EXPECT_FALSE(object.mirrored());
    const int32_t levels[] = {2, 1};
    bool side = false;
    for (int32_t level : levels) {
        // The engine lowers a finite aquarium's level, then the hit begins.
        cover.level = level;
        object.onHit();
        EXPECT_NE(object.mirrored(), side) << "each hit hands the other side to its fish";
        side = object.mirrored();
        EXPECT_TRUE(object.shouldShowFish);
        EXPECT_EQ(object.level(), level);
        EXPECT_EQ(object.aquariumView()->level(), level);
        EXPECT_EQ(object.labelText()->getText(), std::to_string(level));
        EXPECT_EQ(takeEffects(), (Lines{"CoverAquariumShake", "CoverAquariumLabelShake"}));
        object.showFishFlyOut();
        EXPECT_FALSE(object.shouldShowFish);
        EXPECT_EQ(takeEffects(), (Lines{"CoverAquariumFishFliesOut"}));
    }
    object.notifyTag("#label", "spawn");
    object.notifyTag("#label", "destroy");
    object.notifyTag("#label", "other");
    EXPECT_EQ(takeEffects(), (Lines{"CoverAquariumLabelSpawn", "CoverAquariumLabelDestroy"}));
}

TEST_F(AquariumObjectTest, TheDestructionReportPlaysTheDestroyOnTheObjectAndItsLabel) {
    AquariumObject& object = aquarium(1);
    CoverBound& cover = coverOf(0);
    cover.level = 0;
    field().onCoverDestroyed(&cover, 0);
    EXPECT_EQ(takeEffects(), (Lines{"CoverAquariumDestroy", "CoverAquariumLabelDestroy"}));
    EXPECT_NE(object.deadFX(), nullptr);
}

TEST_F(AquariumObjectTest, LeavingTheFieldTakesTheLabelAndTheRegistration) {
    AquariumObject& object = aquarium(4);
    EffectObject* label = object.label();
    ASSERT_NE(label, nullptr);
    Gone gone(*label);
    field().removeObject(object);
    EXPECT_TRUE(gone.gone()) << "the label left the field and went back to its pool";
    EXPECT_TRUE(field().aquariumManager.aquariums().empty());
}

TEST_F(AquariumObjectTest, AnAquariumObjectIsMadeOnlyForAnAquariumCover) {
    CoverBound* stone = CoverBound::Make(board->field, CoverBound::TYPE_STONE, 1, false);
    looseCovers.push_back(stone);
    try {
        AquariumObject::Make(*stone);
        ADD_FAILURE();
    } catch (const kestrel::Error& e) {
        EXPECT_EQ(std::string(e.what()), "an aquarium object made for cover bound type 3");
    }
}

}  // namespace
}  // namespace match3
