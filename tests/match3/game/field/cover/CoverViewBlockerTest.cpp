// The single-cell blocker view: its type table, the seed and variant of each cell, what it
// draws by type, level and flags (bounds and their mirrored chain, honey over an empty cell,
// butterfly overlays, the bee by level, the missing object past the family), its clones, and
// the waking bee on a nudge under a fixed random source.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/atlas/ParticleEffectTemplate.h"
#include "display/render/Render2D.h"
#include "display/tree/DisplayObject.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/DestructionFixture.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/CellLayerObject.h"
#include "match3/game/field/cover/BlockerSeedsGolden.h"
#include "match3/game/field/cover/CoverViewBlocker.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using namespace destruction_test;
using kestrel::testing::SequenceRandom;

// A picture that notes its name when drawn, " mirrored" when drawn with x turned round.
class Probe final : public kestrel::DisplayObject {
public:
    // The log is borrowed, not owned, so the list must outlive each probe that may still be drawn.
    Probe(std::string name, Lines* log) : name_(std::move(name)), log_(log) {}
    void doOwnRender(kestrel::Render2D& render) override {
        // For a picture that is not rotated, the matrix's a is its x scale, so a negative value
        // means it is turned round. A rotation of more than a quarter turn would also read as
        // mirrored.
        log_->push_back(name_ + (render.getCurrentMatrix().a < 0 ? " mirrored" : ""));
    }

private:
    std::string name_;
    Lines* log_;
};

class CoverViewBlockerTest : public DestructionFixture {
protected:
    kestrel::DisplayObjectRef probe(const std::string& name) {
        return kestrel::DisplayObject::Make<Probe>(name, &drawn);
    }
    // A family of the given variant counts per level: pictures "<base>_<level>_<variant>".
    void family(CoverObjectResources& set, const std::vector<int>& counts) {
        // Names count levels and variants from 1, while the views are indexed from 0. Counts of
        // {5, 4, 3, 2} put CoverStone_1_1 to CoverStone_1_5 at index 0 and CoverStone_4_1 and
        // CoverStone_4_2 at index 3. An empty list leaves the family with no level at all.
        set.views.clear();
        for (size_t level = 0; level < counts.size(); ++level) {
            std::vector<kestrel::DisplayObjectRef> variants;
            for (int v = 1; v <= counts[level]; ++v)
                variants.push_back(
                    probe(set.base() + "_" + std::to_string(level + 1) + "_" + std::to_string(v)));
            set.views.push_back(std::move(variants));
        }
    }
    void SetUp() override {
        DestructionFixture::SetUp();
        GameFieldResources& r = harness.resources();
        family(r.coverStone, {5, 4, 3, 2});
        family(r.coverBounds, {3});
        family(r.coverHoney, {1, 2, 3});
        family(r.coverRedButterfly, {1});
        family(r.coverVioletButterfly, {1});
        // Left without pictures on purpose: the missing-object test needs an empty family.
        family(r.coverFrozen, {});
        r.coverHoneyAny = probe("CoverHoney_Any");
        r.coverRedButterflyOverlay = probe("CoverRedButterfly_Overlay");
        r.coverVioletButterflyOverlay = probe("CoverVioletButterfly_Overlay");
        r.honeybee_1 = probe("StillBee");
        r.honeybee_2 = probe("HoneyBee_2");
        r.missingObject = probe("MissingObject");
    }
    void TearDown() override {
        // The placed objects leave the field before the base's tear-down runs.
        for (CellLayerObject* object : placed)
            field().removeObject(*object);
        DestructionFixture::TearDown();
    }

    // The view on the field at the cell, its tile update run.
    CoverViewBlocker* place(CoverViewBlocker* view, int32_t row = 1, int32_t column = 1) {
        // The object must stand at its cell before the update, because the tile update derives the
        // view's seed from that cell. The update's time step is zero, so no time passes for the
        // view. Tests dispose the views they make on their own, but leave a placed view to its
        // object.
        CellLayerObject* object = CellLayerObject::Make(*view, 0);
        field().addObject(*object);
        object->placeAtCellPosition(row, column);
        placed.push_back(object);
        field().update(0);
        return view;
    }
    Lines frame() {
        // Clearing first limits the result to one frame. The names come in drawing order, so
        // comparing the lists also checks what lies over what.
        drawn.clear();
        harness.renderView();
        return drawn;
    }

    Lines drawn;
    std::vector<CellLayerObject*> placed;
};

TEST_F(CoverViewBlockerTest, EveryViewTypeHasItsSortLayerAndOthersAreRefused) {
    struct Case {
        int32_t type, layer;
    };
    const Case cases[] = {
        {CoverViewBlocker::TYPE_STONE, 236},
        {CoverViewBlocker::TYPE_BOUND, 350},
        {CoverViewBlocker::TYPE_HONEY, 375},
        {CoverViewBlocker::TYPE_FROZEN, 233},
        {CoverViewBlocker::TYPE_FIZZPURPLE, 234},
        {CoverViewBlocker::TYPE_FIZZBLUE, 235},
        {CoverViewBlocker::TYPE_GUM, 320},
        {CoverViewBlocker::TYPE_REDBUTTERFLY, 310},
        {CoverViewBlocker::TYPE_VIOLETBUTTERFLY, 310},
        {CoverViewBlocker::TYPE_STATUE, 220},
    };
    // Pins each constant to its number, in the order of the table above, so renumbering a type or
    // reordering only one of the two lists fails here.
    const int32_t values[] = {1, 2, 4, 6, 7, 8, 11, 12, 13, 14};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.type, values[i]);
        CoverViewBlocker* view = CoverViewBlocker::Make(c.type, 3, true);
        EXPECT_EQ(view->sortLayer(), c.layer) << c.type;
        EXPECT_EQ(view->kind(), c.type);
        EXPECT_EQ(view->getLevel(), 3);
        EXPECT_TRUE(view->bee());
        EXPECT_FALSE(view->overlay);
        EXPECT_FALSE(view->pickup());
        EXPECT_FALSE(view->cellContents());
        view->dispose();
    }
    // The gaps between the known types (3, 5, 9, 10) and numbers outside their range. A call that
    // returns instead of throwing reaches the failure line, and the message must carry the refused
    // number.
    for (int32_t type : {0, 3, 5, 9, 10, 15, -1}) {
        try {
            CoverViewBlocker::Make(type, 0, false);
            ADD_FAILURE() << type;
        } catch (const kestrel::Error& e) {
            EXPECT_EQ(std::string(e.what()), "unknown blocker view kind " + std::to_string(type));
        }
    }
}

TEST_F(CoverViewBlockerTest, TheSeedOfEachCellMatchesTheGoldenBlock) {
    for (const blocker_seeds::Cell& cell : blocker_seeds::Block) {
        SCOPED_TRACE(std::to_string(cell.row) + "x" + std::to_string(cell.column));
        EXPECT_EQ(CoverViewBlocker::SeedOf(cell.row, cell.column), cell.seed);
        // The golden cell keeps the variant for n pictures at index n - 1, so one seed is checked
        // against families of one to five pictures.
        for (int32_t n = 1; n <= 5; ++n)
            EXPECT_EQ(CoverViewBlocker::VariantOf(cell.seed, n), cell.variant[n - 1]);
    }
    EXPECT_EQ(CoverViewBlocker::VariantOf(12345, 0), -1) << "no pictures, no variant";
    // The tile update gives the view its cell's seed.
    CoverViewBlocker* view =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_STONE, 0, false), 2, 1);
    // The golden block runs row by row with 12 columns, so the cell (2, 1) is entry 2 * 12 + 1 =
    // 25.
    EXPECT_EQ(view->seed(), blocker_seeds::Block[2 * 12 + 1].seed);
}

// The stone family has 5, 4, 3 and 2 variants at levels 0 to 3.
TEST_F(CoverViewBlockerTest, AStoneDrawsItsCellsVariantAtEachLevelAndTheMissingObjectPastThem) {
    CoverViewBlocker* view =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_STONE, 5, false), 2, 1);
    const int32_t seed = blocker_seeds::Block[2 * 12 + 1].seed;
    EXPECT_EQ(frame(), (Lines{"MissingObject"})) << "level index 5 of four levels";
    view->setLevel(4);
    EXPECT_EQ(frame(), (Lines{"MissingObject"}));
    const int counts[] = {5, 4, 3, 2};
    for (int32_t level = 3; level >= 0; --level) {
        // Each level is reached by setting one more and decreasing, which checks decreaseLevel
        // along with the picture: setLevel(4) and one decrease give level 3, drawn as CoverStone_4
        // with one of its two variants.
        view->setLevel(level + 1);
        view->decreaseLevel();
        ASSERT_EQ(view->level(), level);
        // The seed stays the same while the number of variants changes, so the variant can change
        // with the level. A seed of 17, for instance, would give 17 % 5 + 1 = 3 at level 0 and 17
        // % 2 + 1 = 2 at level 3.
        const std::string expected = "CoverStone_" + std::to_string(level + 1) + "_" +
                                     std::to_string(seed % counts[level] + 1);
        EXPECT_EQ(frame(), (Lines{expected})) << "level " << level;
    }
    // An index below the family falls back just as one past its end does.
    view->setLevel(-1);
    EXPECT_EQ(frame(), (Lines{"MissingObject"}));
}

TEST_F(CoverViewBlockerTest, AFamilyWithoutPicturesDrawsTheMissingObjectAtEveryLevel) {
    // The set-up gave the bounds three pictures; without them both families used here are empty.
    harness.resources().coverBounds.views.clear();
    CoverViewBlocker* frozen =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_FROZEN, 0, false));
    EXPECT_EQ(frame(), (Lines{"MissingObject"}));
    frozen->setLevel(2);
    EXPECT_EQ(frame(), (Lines{"MissingObject"}));
    // Hides the frozen view, still the last one placed at this point, so that the next frames hold
    // only what the bounds draw.
    placed.back()->view()->setVisible(false);
    CoverViewBlocker* bounds =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_BOUND, 1, false));
    // The fallback replaces the picture, not the way a bound is drawn: level 1 still draws twice,
    // the second time mirrored, and level 0 once.
    EXPECT_EQ(frame(), (Lines{"MissingObject", "MissingObject mirrored"}));
    bounds->setLevel(0);
    EXPECT_EQ(frame(), (Lines{"MissingObject"}));
}

// Bounds draw their first level's variant whatever the level; level 1 adds the mirror image,
// and a pickup clone made at level 1 shows only that.
TEST_F(CoverViewBlockerTest, BoundsShowTheirChainsByLevelAndTheirPickupCloneOnlyTheLeavingOne) {
    CoverViewBlocker* view =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_BOUND, 1, false), 1, 2);
    // Entry 14 is the cell (1, 2). The remainder is taken by 3 because the bounds have a single
    // level with three variants, which is also why the name has level 1 throughout.
    const std::string chain =
        "CoverBound_1_" + std::to_string(blocker_seeds::Block[1 * 12 + 2].seed % 3 + 1);
    EXPECT_EQ(frame(), (Lines{chain, chain + " mirrored"}));

    // Cloned before the decrease, so the clone stays at level 1 while the board's view goes down
    // to 0.
    auto* clone = static_cast<CoverViewBlocker*>(view->clone());
    EXPECT_EQ(clone->seed(), view->seed());
    EXPECT_EQ(clone->level(), 1);
    clone->setPickup(true);
    view->decreaseLevel();
    EXPECT_EQ(frame(), (Lines{chain})) << "the board keeps the plain chain";
    // Placing the clone runs its tile update at (0, 0), which gives it that cell's seed.
    place(clone, 0, 0);
    // The clone keeps the seed of its board view, not of the cell it is drawn at.
    EXPECT_EQ(clone->seed(), CoverViewBlocker::SeedOf(0, 0));
    placed.front()->view()->setVisible(false);
    // Brings back the seed of the cell (1, 2), from which the expected chain name was built.
    // Without it the clone could draw another variant.
    clone->updateTile(field(), 1, 2);
    EXPECT_EQ(frame(), (Lines{chain + " mirrored"}));
    // The board's view is still hidden, so the single chain in these frames comes from the clone:
    // at levels 2 and 5 even a pickup clone draws the plain chain.
    for (int32_t level : {2, 5}) {
        view->setLevel(level);
        clone->setLevel(level);
        EXPECT_EQ(frame(), (Lines{chain})) << level;
    }
}

TEST_F(CoverViewBlockerTest, ACloneShowsItsBoardViewsVariantWithItsOtherFlagsCleared) {
    CoverViewBlocker* view =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_STONE, 0, false), 3, 7);
    // Set before cloning, so that the cleared flag on the clone shows that clone() does not carry
    // it over.
    view->setPickup(true);
    auto* clone = static_cast<CoverViewBlocker*>(view->clone());
    EXPECT_EQ(clone->seed(), CoverViewBlocker::SeedOf(3, 7));
    EXPECT_EQ(clone->kind(), CoverViewBlocker::TYPE_STONE);
    EXPECT_FALSE(clone->pickup());
    EXPECT_FALSE(clone->cellContents());
    const Lines board = frame();
    ASSERT_EQ(board.size(), 1u);
    view->setVisible(false);
    // Built by hand instead of through place(), whose field update would give the clone a seed
    // from its cell and hide a clone that had not carried the seed itself.
    CellLayerObject* object = CellLayerObject::Make(*clone, 0);
    field().addObject(*object);
    placed.push_back(object);
    object->placeAtCellPosition(3, 7);
    // Drawn before its tile update: the seed it was given.
    EXPECT_EQ(frame(), board);
}

TEST_F(CoverViewBlockerTest, HoneyOverAnEmptyCellShowsAnyUntilTheCellIsRevalidatedWithAChip) {
    // The cell (20, 20) is not on the board.
    CoverViewBlocker* view =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_HONEY, 1, false), 1, 1);
    // Calling the tile update directly changes what the view knows of its cell without moving the
    // object that draws it.
    view->updateTile(field(), 20, 20);
    EXPECT_FALSE(view->cellContents());
    EXPECT_EQ(frame(), (Lines{"CoverHoney_Any"}));
    view->updateTile(field(), 1, 1);
    EXPECT_TRUE(view->cellContents()) << "the board's cell holds a chip";
    const std::string level =
        "CoverHoney_2_" + std::to_string(blocker_seeds::Block[1 * 12 + 1].seed % 2 + 1);
    EXPECT_EQ(frame(), (Lines{level}));
    // Any only at level 1 and without a bee.
    view->updateTile(field(), 20, 20);
    // Level 0 has one variant, so the expected name holds whatever the seed is.
    view->setLevel(0);
    EXPECT_EQ(frame(), (Lines{"CoverHoney_1_1"}));
}

TEST_F(CoverViewBlockerTest, TheBeeShowsByLevel) {
    CoverViewBlocker* view =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_HONEY, 2, true), 1, 1);
    const int32_t seed = blocker_seeds::Block[1 * 12 + 1].seed;
    // The top level draws no bee, although the view was made with one; each decrease below then
    // brings a different bee picture, drawn after the honey.
    EXPECT_EQ(frame(), (Lines{"CoverHoney_3_" + std::to_string(seed % 3 + 1)}));
    view->decreaseLevel();
    EXPECT_EQ(frame(), (Lines{"CoverHoney_2_" + std::to_string(seed % 2 + 1), "HoneyBee_2"}));
    view->updateTile(field(), 20, 20);
    EXPECT_EQ(frame(), (Lines{"CoverHoney_2_" + std::to_string(seed % 2 + 1), "HoneyBee_2"}))
        << "a bee honey never shows Any";
    view->decreaseLevel();
    EXPECT_EQ(frame(), (Lines{"CoverHoney_1_1", "StillBee"}));
}

TEST_F(CoverViewBlockerTest, AButterflyDrawsItsOverlayFirstWhenSet) {
    CoverViewBlocker* red =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_REDBUTTERFLY, 0, true));
    EXPECT_EQ(frame(), (Lines{"CoverRedButterfly_1_1"}));
    red->overlay = true;
    EXPECT_EQ(frame(), (Lines{"CoverRedButterfly_Overlay", "CoverRedButterfly_1_1"}));
    red->setVisible(false);
    CoverViewBlocker* violet =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_VIOLETBUTTERFLY, 1, true));
    // Level 1 is past this family's only level, which shows that the overlay does not depend on
    // the level having a picture.
    violet->overlay = true;
    EXPECT_EQ(frame(), (Lines{"CoverVioletButterfly_Overlay", "MissingObject"}))
        << "the overlay, then the level past the family";
}

// The nudge wakes only a sleeping bee of a last-layer bee honey, and only when the random
// number is below the chance.
TEST_F(CoverViewBlockerTest, ANudgeWakesOnlyASleepingLastLayerBeeUnderTheChance) {
    // The template has no systems, but it must be there: without one a nudge wakes no bee.
    auto effect = std::make_shared<kestrel::ParticleEffectTemplate>();
    harness.resources().honeybee_active = effect;
    GameConstants& tunables = harness.resources().gameConstants;
    tunables.HoneyBeeActiveChance = 0.25;
    tunables.HoneyBeeActiveDelay = 1.5;
    const GameConstants& k = field().constants;
    // The field must read the very constants written above; with a copy, the chance and delay set
    // here would not reach nudge().
    ASSERT_EQ(&k, &tunables);
    // With a chance of 0.25 these are 0.125 and 0.625. Taking them from the chance keeps them on
    // their sides of it for any value between 0 and 1.
    const double below = k.HoneyBeeActiveChance / 2;
    const double above = (k.HoneyBeeActiveChance + 1) / 2;
    struct Case {
        const char* name;
        int32_t type, level;
        bool bee;
        double random;
        bool wakes;
    };
    // The first case wakes the bee and each later one changes a single condition. The number equal
    // to the chance must fail, so the comparison is strictly less than.
    const Case cases[] = {
        {"sleeping last-layer bee", CoverViewBlocker::TYPE_HONEY, 0, true, below, true},
        {"number above the chance", CoverViewBlocker::TYPE_HONEY, 0, true, above, false},
        {"number at the chance", CoverViewBlocker::TYPE_HONEY, 0, true, k.HoneyBeeActiveChance,
         false},
        {"two layers left", CoverViewBlocker::TYPE_HONEY, 1, true, below, false},
        {"honey without bee", CoverViewBlocker::TYPE_HONEY, 0, false, below, false},
        {"stone", CoverViewBlocker::TYPE_STONE, 0, true, below, false},
        {"butterfly", CoverViewBlocker::TYPE_REDBUTTERFLY, 0, true, below, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SequenceRandom random({c.random});
        CoverViewBlocker* view = CoverViewBlocker::Make(c.type, c.level, c.bee);
        // The result is the delay of 1.5 when the bee wakes and 0 when nothing starts.
        EXPECT_EQ(view->nudge(field()), c.wakes ? k.HoneyBeeActiveDelay : 0);
        EXPECT_EQ(view->beeAwake(), c.wakes);
        if (c.wakes) {
            EXPECT_EQ(view->nudge(field()), 0) << "the bee is awake already";
            // The count is still one after two nudges, so an awake bee is turned away before a
            // random number is drawn.
            EXPECT_EQ(random.draws(), 1u);
        }
        view->dispose();
    }
}

TEST_F(CoverViewBlockerTest, TheWakingBeeSleepsAgainWhenItsEffectHasEnded) {
    // An effect without systems has ended at its first update.
    harness.resources().honeybee_active = std::make_shared<kestrel::ParticleEffectTemplate>();
    // Zero is below any positive chance, so the draw cannot be what keeps the bee asleep.
    SequenceRandom random({0});
    CoverViewBlocker* view =
        place(CoverViewBlocker::Make(CoverViewBlocker::TYPE_HONEY, 0, true), 1, 1);
    // The delay is returned only on waking, so this also needs the constants to hold a delay above
    // zero.
    ASSERT_GT(view->nudge(field()), 0);
    ASSERT_TRUE(view->beeAwake());
    EXPECT_EQ(frame(), (Lines{"CoverHoney_1_1"})) << "the waking bee instead of the still one";
    // This update ends the empty effect, after which the bee is asleep and its still picture
    // returns.
    view->updateCellLayerView(field(), 0.1);
    EXPECT_FALSE(view->beeAwake());
    EXPECT_EQ(frame(), (Lines{"CoverHoney_1_1", "StillBee"}));
    // A view disposed with its bee awake ends the bee.
    ASSERT_GT(view->nudge(field()), 0);
    CoverViewBlocker* other = CoverViewBlocker::Make(CoverViewBlocker::TYPE_HONEY, 0, true);
    ASSERT_GT(other->nudge(field()), 0);
    other->dispose();
    // A view made right after the disposal must start asleep, even if it takes over the disposed
    // view's storage.
    CoverViewBlocker* reused = CoverViewBlocker::Make(CoverViewBlocker::TYPE_HONEY, 0, true);
    EXPECT_FALSE(reused->beeAwake());
    reused->dispose();
}

TEST_F(CoverViewBlockerTest, WithoutTheBeeEffectANudgeStartsNothing) {
    harness.resources().honeybee_active.reset();
    // This number would pass the chance, as in the test above, so only the absent effect can stop
    // the bee from waking.
    SequenceRandom random({0});
    CoverViewBlocker* view = CoverViewBlocker::Make(CoverViewBlocker::TYPE_HONEY, 0, true);
    EXPECT_EQ(view->nudge(field()), 0);
    EXPECT_FALSE(view->beeAwake());
    view->dispose();
}

}  // namespace
}  // namespace match3
