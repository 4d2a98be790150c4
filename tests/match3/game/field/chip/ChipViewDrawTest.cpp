// What the chip views draw, in order: every picture of the field's resources is a stand-in
// that notes its symbol name, the matrix and the opacity it is drawn with.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "display/atlas/ParticleEffectTemplate.h"
#include "display/particles/ParticleEffectObject.h"
#include "display/render/ColorStack.h"
#include "display/render/Render2D.h"
#include "error/Error.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/chip/ChipViewKinds.h"
#include "match3/game/field/chip/ChipViewSpecial.h"
#include "match3/game/field/chip/ChipViewStandard.h"
#include "match3/game/field/chip/CoinSpinGolden.h"
#include "match3/game/field/chip/alt/ChipViewAlt.h"
#include "match3/game/field/resources/CoinResources.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/view/OrderTokenPool.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "render/RenderDevice.h"
#include "support/LogCapture.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using kestrel::testing::SequenceRandom;

// One noted draw: the render's current matrix and the alpha on top of the colour stack, both
// copied at the moment of drawing, so later changes to either stack don't alter the entry.
struct Drawn {
    std::string symbol;
    kestrel::Matrix2D matrix;
    double alpha;
};

// Overrides only its own render step and appends to a list it doesn't own. The log must be set
// before the first draw, since doOwnRender() uses it without a null check, and it must outlive the
// drawing.
class NotedPicture final : public kestrel::DisplayObject {
public:
    void doOwnRender(kestrel::Render2D& render) override {
        log->push_back(
            {symbol, render.getCurrentMatrix(), kestrel::ColorStack::Instance().top().alpha});
    }
    std::string symbol;
    std::vector<Drawn>* log = nullptr;
};

// Turns a colour's name into the form used in symbols by shifting its first letter, so "red"
// becomes "Red". The name must be non-empty and start with a lower-case ASCII letter; another
// first character would be shifted to a wrong one.
std::string Capital(const Color& color) {
    std::string name(color.getName());
    name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

// Fills the resource slots by hand with noting pictures and hands the field and the render
// straight to a view, so no resource bundle or field view takes part. A slot left unfilled here
// stands for a picture the resources lack, and the tests expect the missing object in its place.
class ChipDrawTest : public ::testing::Test {
protected:
    ChipDrawTest() {
        // Joins the field to the board's engine. The tests switch bubbles on board.field, and the
        // views learn of it through this link.
        field->engine = &board.engine;
        kestrel::ColorStack::Instance().clear();
        // NotedPicture reads the top of the colour stack, so there must be an entry. Ones
        // throughout make the noted alpha equal to whatever opacity the view itself applies.
        kestrel::ColorStack::Instance().push(1, 1, 1, 1, 1);
        R& r = resources;
        fill(r.missingObject, "GameField.MissingObject");
        fill(r.chipBubble1_1, "ChipBubble1_1");
        fill(r.chipBubble2, "ChipBubble2");
        fill(r.chipBubble3, "ChipBubble3");
        // The regular and the fish set get the same pictures, told apart by the tag in the name: a
        // red bomb is ChipBomb_Red in one and ChipSpecialBomb_Red in the other.
        for (MundaneChipResources* set : {&r.regularChip, &r.fishChip}) {
            const std::string tag = set->tag();
            for (const Color* color : Color::ALL) {
                // Colours that aren't exact get no pictures in this loop, so a bomb of
                // Color::Super finds its slot empty and falls back to the missing object.
                if (!color->is_exact())
                    continue;
                const auto at = static_cast<size_t>(color->get_index());
                const std::string name = "_" + Capital(*color);
                fill(set->normalChips[at], "Chip" + tag + "Regular" + name);
                fill(set->bombChips[at], "Chip" + tag + "Bomb" + name);
                fill(set->lineHorChips[at], "Chip" + tag + "LineH" + name);
                fill(set->lineVerChips[at], "Chip" + tag + "LineV" + name);
                fill(set->mineChips[at], "Chip" + tag + "Mine" + name);
            }
            // Super has a picture as a plain chip only, one in each set.
            fill(set->normalChips[static_cast<size_t>(Color::Super.get_index())],
                 "Chip" + tag + "Super");
        }
        for (size_t i = 0; i < r.chip_frogs.size(); ++i)
            fill(r.chip_frogs[i], "ChipFrog_" + std::to_string(i + 1));
        // The tongues are indexed by get_index(), which also has a place for Super, while snails
        // and water fish use exact_index(). Mixing the two up could put a picture in the wrong
        // slot.
        for (const Color* color : Color::ALL) {
            if (color->is_exact()) {
                fill(r.chip_frog_tongues[static_cast<size_t>(color->get_index())],
                     "ChipFrog_Tongue_" + Capital(*color));
                fill(r.chip_snails[static_cast<size_t>(color->exact_index())],
                     "ChipSnail_" + Capital(*color));
                fill(r.chip_waterfish[static_cast<size_t>(color->exact_index())],
                     "ChipWaterFish_" + Capital(*color));
            }
        }
        // The loop above skips Super because it isn't exact, yet a frog of that colour has a
        // tongue, so its slot is filled separately.
        fill(r.chip_frog_tongues[static_cast<size_t>(Color::Super.get_index())],
             "ChipFrog_Tongue_Super");
        // Each type of grass ball has two pictures. The stem gets the place plus one, so place 1
        // of the double ball becomes ChipGrassBallDouble_2.
        const std::pair<std::array<kestrel::DisplayObjectRef, 2>*, const char*> balls[] = {
            {&r.chipGrassBallNormal, "ChipGrassBall_"},
            {&r.chipGrassBallDouble, "ChipGrassBallDouble_"},
            {&r.chipGrassBallPink, "ChipGrassBallPink_"}};
        for (const auto& [list, stem] : balls)
            for (size_t i = 0; i < list->size(); ++i)
                fill((*list)[i], stem + std::to_string(i + 1));
        for (size_t i = 0; i < r.chip_wafers.size(); ++i)
            fill(r.chip_wafers[i], "ChipWafer_" + std::to_string(i + 1) + "_1");
        for (size_t i = 0; i < r.chip_foods.size(); ++i)
            fill(r.chip_foods[i], "ChipFood_" + std::to_string(i + 1) + "_1");
        for (size_t i = 0; i < r.chip_birds.size(); ++i)
            fill(r.chip_birds[i], "ChipBird_" + std::to_string(i + 1));
        fill(r.chipClamOpen, "ChipClam_Open");
        fill(r.chipClamClosed, "ChipClam_Closed");
        fill(r.characterChipView, "ChipBear");
        fill(r.diamondChip, "ChipDiamond");
        CoinResources& coin = r.coinResources();
        fill(coin.coin, "ChipCoin");
        fill(coin.shadow, "ChipCoin_shadow");
        // Sized before the loop, because fill() writes into slots that already exist.
        coin.animation.resize(4);
        for (size_t i = 0; i < coin.animation.size(); ++i)
            fill(coin.animation[i], "ChipCoin_anim_" + std::to_string(i + 1));
    }
    // The engine belongs to the board, so the field lets go of it before the members are
    // destroyed.
    ~ChipDrawTest() override { field->engine = nullptr; }

    using R = GameFieldResources;
    // Puts a new noting picture in the slot, replacing what was there. All pictures share the
    // fixture's log, which is why the order of draws across different pictures can be checked.
    void fill(kestrel::DisplayObjectRef& slot, const std::string& symbol) {
        auto picture = kestrel::DisplayObject::Make<NotedPicture>();
        picture->symbol = symbol;
        picture->log = &log;
        slot = picture;
    }
    // The symbols the view draws, in order.
    std::vector<std::string> symbols(ChipView& view) {
        // Cleared at the start rather than at the end, so a test can still read the matrices and
        // alphas of the last call from log. The next call throws them away.
        log.clear();
        view.doOwnRender(field.get(), render);
        std::vector<std::string> names;
        for (const Drawn& d : log)
            names.push_back(d.symbol);
        return names;
    }

    // The order of these members matters: the field is built from resources and pool, and the
    // render from device, so each comes after what it refers to and is destroyed before it.
    testing::AsciiBoard board{". ."};
    GameFieldResources resources;
    OrderTokenPool pool;
    std::unique_ptr<GameField> field = std::make_unique<GameField>(resources, true, pool);
    kestrel::RenderDevice device;
    kestrel::Render2D render{device};
    std::vector<Drawn> log;
};

using Lines = std::vector<std::string>;

// Compares exactly, without a tolerance: a picture drawn under an untouched matrix has these very
// values, and the slightest deformation counts as a change.
bool IsIdentity(const kestrel::Matrix2D& m) {
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == 0 && m.ty == 0;
}

// The bubble's first picture is drawn twice, once behind the bomb and once in front of it with
// less opacity, followed by the two shines. A view looks at the override when it draws, so the
// same bomb changes its pictures once the override is switched off.
TEST_F(ChipDrawTest, AFishBombWearsTheBubbleOnlyWithTheOverride) {
    SequenceRandom random(SequenceRandom::Golden(12));
    board.field.setBubblesOverride(true);
    ChipViewBomb* bomb = ChipViewBomb::Make(&Color::Red, true);
    EXPECT_EQ(symbols(*bomb), (Lines{"ChipBubble1_1", "ChipBomb_Red", "ChipBubble1_1",
                                     "ChipBubble2", "ChipBubble3"}));
    // Stops the test here if the count is wrong, because the lines below index into the log.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].alpha, 1);
    EXPECT_FALSE(IsIdentity(log[0].matrix)) << "the bubble is deformed";
    EXPECT_TRUE(IsIdentity(log[1].matrix)) << "the bomb inside stays still";
    EXPECT_EQ(log[1].alpha, 1);
    EXPECT_DOUBLE_EQ(log[2].alpha, ChipViewMundane::FrontAlpha);
    // Back and front are drawn with the same deformation, so exact equality is right here.
    EXPECT_EQ(log[2].matrix.a, log[0].matrix.a) << "the front as deformed as the back";
    EXPECT_EQ(log[2].matrix.b, log[0].matrix.b);
    board.field.setBubblesOverride(false);
    EXPECT_EQ(symbols(*bomb), (Lines{"ChipSpecialBomb_Red"}));
    bomb->dispose();
}

// Unlike the bomb, a plain chip moves with its bubble: the picture must be drawn with the contents
// matrix that bubbleMatrices() gives.
TEST_F(ChipDrawTest, APlainFishChipWobblesWithTheBubblesContents) {
    SequenceRandom random(SequenceRandom::Golden(12));
    board.field.setBubblesOverride(true);
    ChipViewNormal* chip = ChipViewNormal::Make(&Color::Blue, true);
    // Moves the bubble's clock away from its start, so the matrix is checked at a moment in the
    // middle of the motion.
    chip->update(1.3);
    EXPECT_EQ(symbols(*chip), (Lines{"ChipBubble1_1", "ChipRegular_Blue", "ChipBubble1_1",
                                     "ChipBubble2", "ChipBubble3"}));
    ChipViewMundane::BubbleMatrices matrices;
    // No update() comes between the draw and this call, so both see the same clock and the same
    // factors.
    chip->bubbleMatrices(matrices);
    const kestrel::Matrix2D& m = log[1].matrix;
    const double got[] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    const kestrel::Matrix2D& c = matrices.contents;
    const double want[] = {c.a, c.b, c.c, c.d, c.tx, c.ty};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(got[i], want[i]) << i;
    // The override is still on, so clearing the flag alone must end the bubble and bring back the
    // regular picture.
    chip->fishy = false;
    EXPECT_EQ(symbols(*chip), (Lines{"ChipRegular_Blue"})) << "once the bubble burst";
    chip->dispose();
}

TEST_F(ChipDrawTest, EachStandardKindDrawsItsPictureOfItsColour) {
    // The cases hold functions instead of views, so each view is made when its turn comes and is
    // disposed of in the same round. The lambdas capture nothing, which lets them convert to plain
    // function pointers.
    struct Case {
        const char* name;
        ChipView* (*make)();
        Lines drawn;
    };
    const Case cases[] = {
        {"super plain",
         []() -> ChipView* { return ChipViewNormal::Make(&Color::Super, false); },
         {"ChipSuper"}},
        {"fish super plain",
         []() -> ChipView* { return ChipViewNormal::Make(&Color::Super, true); },
         {"ChipSpecialSuper"}},
        {"fish mine",
         []() -> ChipView* { return ChipViewMine::Make(&Color::Green, true); },
         {"ChipSpecialMine_Green"}},
        {"horizontal line",
         []() -> ChipView* {
             return ChipViewLine::Make(&Color::Orange, Direction::Horizontal, false);
         },
         {"ChipLineH_Orange"}},
        // Values from level files: no picture draws the fallback, never past a list.
        {"super bomb",
         []() -> ChipView* { return ChipViewBomb::Make(&Color::Super, false); },
         {"GameField.MissingObject"}},
        {"colourless plain",
         []() -> ChipView* { return ChipViewNormal::Make(nullptr, false); },
         {"GameField.MissingObject"}},
        {"colourless mine",
         []() -> ChipView* { return ChipViewMine::Make(&Color::Colorless, false); },
         {"GameField.MissingObject"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipView* view = c.make();
        // The bubble override isn't set in this test, so the fish chips draw pictures from the
        // fish set.
        EXPECT_EQ(symbols(*view), c.drawn);
        view->dispose();
    }
}

// Values from level files that no picture fits warn once each, naming the view and the value.
TEST_F(ChipDrawTest, AValueWithoutAPictureWarnsOnce) {
    // Created before the views, so that a warning given while a view is made would be counted as
    // well.
    testing_support::LogCapture capture;
    ChipViewWafer* wafer = ChipViewWafer::Make(77);
    ChipViewGrassBall* ball = ChipViewGrassBall::Make(78, 0);
    // Each view is drawn three times but may warn once. The wafer's level 77 is held at 4, the
    // last one, which draws picture 5; a grass ball of type 78 has no nearest picture and draws
    // the missing object.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(symbols(*wafer), (Lines{"ChipWafer_5_1"}));
        EXPECT_EQ(symbols(*ball), (Lines{"GameField.MissingObject"}));
    }
    Lines warnings;
    for (const auto& line : capture.at("warning"))
        warnings.push_back(line.text);
    // The warnings come in the order of the first draws, the wafer before the ball.
    EXPECT_EQ(warnings,
              (Lines{"ChipViewWafer has no picture for level 77; drawn at level 4",
                     "ChipViewGrassBall type has no picture for 78; drawn as the missing object"}));
    ball->dispose();
    wafer->dispose();
}

// Painting changes the colour and nothing else. The clone is made after the fish flag is cleared,
// so it must take the flag as it is now and not as it was given to Make().
TEST_F(ChipDrawTest, APaintedLineKeepsItsDirectionAndAClonePaintsTheFishFlagItHasNow) {
    ChipViewLine* line = ChipViewLine::Make(&Color::Blue, Direction::Vertical, true);
    line->paint(Color::Red);
    EXPECT_EQ(line->getColor(), &Color::Red);
    EXPECT_EQ(symbols(*line), (Lines{"ChipSpecialLineV_Red"}));
    line->fishy = false;
    // clone() returns a more general type, so the result is cast to ChipView for drawing and
    // disposal, and checked as a ChipViewLine below.
    ChipView* copy = static_cast<ChipView*>(line->clone());
    auto* cloned = dynamic_cast<ChipViewLine*>(copy);
    ASSERT_NE(cloned, nullptr);
    EXPECT_FALSE(cloned->fishy);
    // Directions are compared by address, so the clone must refer to the same Direction object and
    // not to an equal copy.
    EXPECT_EQ(&cloned->direction(), &Direction::Vertical);
    EXPECT_EQ(symbols(*copy), (Lines{"ChipLineV_Red"}));
    copy->dispose();
    line->dispose();
}

TEST_F(ChipDrawTest, EachSpecialKindDrawsItsPictures) {
    struct Case {
        const char* name;
        ChipView* (*make)();
        Lines drawn;
    };
    // Levels outside the pictures are held at the nearest end: a frog of level 9 draws ChipFrog_5
    // and a wafer of level -1 draws ChipWafer_1_1. Colours and grass ball types have no nearest
    // picture and draw the missing object. The frog's body and tongue are chosen separately, so a
    // frog without a colour keeps its body, and one of trait 1 draws its tongue alone.
    const Case cases[] = {
        {"frog",
         []() -> ChipView* { return ChipViewFrog::Make(&Color::Super, 0, 2); },
         {"ChipFrog_3", "ChipFrog_Tongue_Super"}},
        {"frog of another trait",
         []() -> ChipView* { return ChipViewFrog::Make(&Color::Purple, 1, 2); },
         {"ChipFrog_Tongue_Purple"}},
        {"frog past its levels",
         []() -> ChipView* { return ChipViewFrog::Make(&Color::Red, 0, 9); },
         {"ChipFrog_5", "ChipFrog_Tongue_Red"}},
        {"colourless frog",
         []() -> ChipView* { return ChipViewFrog::Make(nullptr, 0, 0); },
         {"ChipFrog_1", "GameField.MissingObject"}},
        {"snail",
         []() -> ChipView* { return ChipViewSnail::Make(&Color::Yellow); },
         {"ChipSnail_Yellow"}},
        {"super snail",
         []() -> ChipView* { return ChipViewSnail::Make(&Color::Super); },
         {"GameField.MissingObject"}},
        {"water fish",
         []() -> ChipView* { return ChipViewBubble::Make(&Color::Blue); },
         {"ChipWaterFish_Blue"}},
        {"food", []() -> ChipView* { return ChipViewFood::Make(1); }, {"ChipFood_2_1"}},
        {"food past its levels",
         []() -> ChipView* { return ChipViewFood::Make(3); },
         {"ChipFood_3_1"}},
        {"character", []() -> ChipView* { return ChipViewCharacter::Make(); }, {"ChipBear"}},
        {"bird", []() -> ChipView* { return ChipViewBird::Make(1); }, {"ChipBird_2"}},
        {"double grass ball",
         []() -> ChipView* { return ChipViewGrassBall::Make(1, 1); },
         {"ChipGrassBallDouble_2"}},
        {"pink grass ball",
         []() -> ChipView* { return ChipViewGrassBall::Make(2, 0); },
         {"ChipGrassBallPink_1"}},
        {"grass ball of no type",
         []() -> ChipView* { return ChipViewGrassBall::Make(3, 0); },
         {"GameField.MissingObject"}},
        {"wafer", []() -> ChipView* { return ChipViewWafer::Make(4); }, {"ChipWafer_5_1"}},
        {"wafer below its levels",
         []() -> ChipView* { return ChipViewWafer::Make(-1); },
         {"ChipWafer_1_1"}},
        {"diamond", []() -> ChipView* { return ChipViewDiamond::Make(); }, {"ChipDiamond"}},
        {"open clam", []() -> ChipView* { return ChipViewClam::Make(true); }, {"ChipClam_Open"}},
        {"closed clam",
         []() -> ChipView* { return ChipViewClam::Make(false); },
         {"ChipClam_Closed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChipView* view = c.make();
        EXPECT_EQ(symbols(*view), c.drawn);
        // Cloned after the original has been drawn and while it is still alive; each of the two
        // must be disposed of.
        ChipView* copy = static_cast<ChipView*>(view->clone());
        EXPECT_EQ(symbols(*copy), c.drawn) << "the clone looks the same";
        copy->dispose();
        view->dispose();
    }
}

// The pictures are chosen from the present state at every draw. A frog of level 2 that loses one
// is at level 1 and draws ChipFrog_2, and painting it afterwards changes the tongue but not the
// level.
TEST_F(ChipDrawTest, LevelLossesAndStateChangesShowAtOnceAndInClones) {
    ChipViewFrog* frog = ChipViewFrog::Make(&Color::Green, 0, 2);
    frog->decreaseLevel();
    EXPECT_EQ(symbols(*frog), (Lines{"ChipFrog_2", "ChipFrog_Tongue_Green"}));
    frog->paint(Color::Orange);
    EXPECT_EQ(symbols(*frog), (Lines{"ChipFrog_2", "ChipFrog_Tongue_Orange"}));
    frog->dispose();
    ChipViewWafer* wafer = ChipViewWafer::Make(3);
    wafer->decreaseLevel();
    // The clone is made after the loss, so it must carry level 2, which draws ChipWafer_3_1, and
    // not the 3 given to Make().
    ChipView* copy = static_cast<ChipView*>(wafer->clone());
    EXPECT_EQ(symbols(*copy), (Lines{"ChipWafer_3_1"}));
    copy->dispose();
    wafer->dispose();
    ChipViewClam* clam = ChipViewClam::Make(false);
    clam->setOpen(true);
    EXPECT_EQ(symbols(*clam), (Lines{"ChipClam_Open"}));
    clam->dispose();
    ChipViewBird* bird = ChipViewBird::Make(1);
    // The bird's methods take a number, unlike the frog's and the wafer's: after 0 it draws its
    // first picture and after 1 its second.
    bird->decreaseLevel(0);
    EXPECT_EQ(symbols(*bird), (Lines{"ChipBird_1"}));
    bird->restoreLevel(1);
    EXPECT_EQ(symbols(*bird), (Lines{"ChipBird_2"}));
    bird->dispose();
}

TEST(ChipViewSpecialTest, GrassBallTypesHaveNames) {
    EXPECT_EQ(ChipViewGrassBall::GetNameOfType(0), "");
    EXPECT_EQ(ChipViewGrassBall::GetNameOfType(1), "Double");
    EXPECT_EQ(ChipViewGrassBall::GetNameOfType(2), "Pink");
    // The values on either side of the known range 0 to 2. The name lookup throws for them,
    // whereas drawing such a ball falls back to the missing object.
    for (const int32_t type : {3, -1}) {
        try {
            ChipViewGrassBall::GetNameOfType(type);
            // Reached only when nothing was thrown. It records the type and lets the loop go on to
            // the other value.
            ADD_FAILURE() << type;
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "Unknown grass ball type");
        }
    }
}

// A moving mark replaces the view's own resting layer, and elevation replaces it too. For the
// character this means going down while it moves, from 412 to 410.
TEST(ChipViewSpecialTest, TheCharacterAndTheBirdStandAboveChipsUnlessMoving) {
    struct Case {
        ChipView* view;
        int32_t resting;
    };
    const Case cases[] = {{ChipViewCharacter::Make(), SortLayer::Character},
                          {ChipViewBird::Make(0), SortLayer::ChipBird},
                          {ChipViewDiamond::Make(), SortLayer::Chip}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.view->sortLayer(), c.resting);
        c.view->addMoving();
        EXPECT_EQ(c.view->sortLayer(), SortLayer::ChipMoving);
        // The mark is taken off before the view is elevated, so the next check sees elevation by
        // itself.
        c.view->removeMoving();
        c.view->setElevated(true);
        EXPECT_EQ(c.view->sortLayer(), SortLayer::ChipElevated);
        c.view->dispose();
    }
    EXPECT_EQ(SortLayer::Character, 412);
    EXPECT_EQ(SortLayer::ChipMoving, 410);
}

// The starting torques and the frames of a flying coin against tests/tools/coin_spin_golden.py.
TEST_F(ChipDrawTest, AFlyingCoinSpinsByTheGolden) {
    // A new coin for each start, so no torque or phase is carried over from the one before.
    for (const coin_spin_golden::Start& s : coin_spin_golden::Starts) {
        ChipViewCoin* coin = ChipViewCoin::Make(&resources.coinResources());
        coin->beginFlyOut(s.row, s.column, s.phase);
        EXPECT_NEAR(coin->torque, s.torque, 1e-12) << s.row << "," << s.column << " " << s.phase;
        coin->dispose();
    }
    const coin_spin_golden::Start& first = coin_spin_golden::Starts[0];
    ChipViewCoin* still = ChipViewCoin::Make(&resources.coinResources());
    EXPECT_EQ(symbols(*still), (Lines{"ChipCoin_shadow", "ChipCoin"}));
    // The clone does the flying while the original stays behind, which lets the end of the test
    // show that the two share no spin state.
    auto* coin = static_cast<ChipViewCoin*>(still->clone());
    EXPECT_EQ(symbols(*coin), (Lines{"ChipCoin_shadow", "ChipCoin"})) << "a clone lies still";
    coin->beginFlyOut(first.row, first.column, first.phase);
    EXPECT_EQ(symbols(*coin), (Lines{"ChipCoin_anim_1"})) << "no shadow once flying";
    int step = 0;
    // The steps build on one another: each update() continues from the phase and torque the last
    // one left, so they have to run in the golden's order.
    for (const coin_spin_golden::Step& s : coin_spin_golden::Steps) {
        SCOPED_TRACE(step++);
        coin->update(coin_spin_golden::Dt);
        EXPECT_NEAR(coin->spinPhase, s.phase, 1e-12);
        EXPECT_NEAR(coin->torque, s.torque, 1e-12);
        // Stops at the first wrong frame, since the symbol below is derived from it. Frames count
        // from zero and pictures from one, so frame 0 is ChipCoin_anim_1.
        ASSERT_EQ(coin->frameIndex(coin_spin_golden::Frames), s.frame);
        EXPECT_EQ(symbols(*coin), (Lines{"ChipCoin_anim_" + std::to_string(s.frame + 1)}));
    }
    EXPECT_EQ(symbols(*still), (Lines{"ChipCoin_shadow", "ChipCoin"})) << "the chip's own coin";
    coin->dispose();
    still->dispose();
}

TEST_F(ChipDrawTest, ACoinWithoutTorqueStillTurnsAndOneWithoutFramesSpinsStill) {
    ChipViewCoin* coin = ChipViewCoin::Make(&resources.coinResources());
    coin->beginFlyOut(0, 0, 0);
    // Ten seconds in steps of a sixtieth, long enough for the torque to run out. It must end at
    // exactly 0, not merely close to it.
    for (int i = 0; i < 600; ++i)
        coin->update(1.0 / 60);
    EXPECT_EQ(coin->torque, 0);
    const double before = coin->spinPhase;
    coin->update(0.5);
    // The phase isn't counted in turns: its change times SpinsPerSecond gives turns, and dividing
    // by the 0.5 seconds gives the rate. This is the speed that remains once the torque is gone.
    EXPECT_NEAR((coin->spinPhase - before) * ChipViewCoin::SpinsPerSecond / 0.5, 1.3, 1e-12)
        << "1.3 turns a second";
    // With no frames to choose from, the flying coin falls back to its still picture, and still
    // without the shadow.
    resources.coinResources().animation.clear();
    EXPECT_EQ(symbols(*coin), (Lines{"ChipCoin"}));
    coin->dispose();
}

// Each view has a particle object of its own, while the template behind them is shared. A clone
// therefore takes over the template and the direction, but not how far the particles have run.
TEST_F(ChipDrawTest, AnAlternateViewRunsItsOwnParticlesAndItsCloneStartsAfresh) {
    auto idle = std::make_shared<kestrel::ParticleEffectTemplate>();
    ChipViewAltLine* line = ChipViewAltLine::Make(Direction::Horizontal, idle);
    auto* running = dynamic_cast<kestrel::ParticleEffectObject*>(line->particles());
    ASSERT_NE(running, nullptr);
    // Updating the view must advance its particles; everUpdated() then tells the used object from
    // the clone's new one.
    line->update(0.5);
    EXPECT_TRUE(running->everUpdated());
    auto* copy = dynamic_cast<ChipViewAltLine*>(line->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->idleTemplate(), idle);
    EXPECT_EQ(&copy->direction(), &Direction::Horizontal);
    auto* fresh = dynamic_cast<kestrel::ParticleEffectObject*>(copy->particles());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, running);
    EXPECT_FALSE(fresh->everUpdated()) << "from its beginning";
    EXPECT_EQ(copy->getColor(), nullptr);
    copy->dispose();
    // Checked after the clone is gone and before the line is disposed of, as the line's own
    // disposal ends its hold on the particles.
    EXPECT_FALSE(running->disposed()) << "the original keeps its own";
    line->dispose();
    // Only the local pointer is left, so disposing of a view must drop its share of the template.
    EXPECT_EQ(idle.use_count(), 1) << "the views let the template go";
    // A theme without the idle effect: nothing to draw, nothing to advance.
    ChipViewAltBomb* bare = ChipViewAltBomb::Make(nullptr);
    // Without a template there is no particle object, so update() and drawing must both cope with
    // null.
    EXPECT_EQ(bare->particles(), nullptr);
    bare->update(0.5);
    EXPECT_TRUE(symbols(*bare).empty());
    bare->dispose();
}

}  // namespace
}  // namespace match3
