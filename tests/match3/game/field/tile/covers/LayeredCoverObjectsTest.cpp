// Cages, bushes, coloured stones, chests, banks and magic boxes on a field: the pictures each
// shows by level and colour, the effects each runs with its arguments, the child objects they
// make and take away, and the magic box's display states through the "lid" tag.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "display/text/Text.h"
#include "error/Error.h"
#include "log/Logger.h"
#include "lua/LuaState.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/cover/CoverBank.h"
#include "match3/engine/field/cover/CoverChest.h"
#include "match3/engine/field/cover/CoverColoredStone.h"
#include "match3/engine/field/cover/CoverMagicBox.h"
#include "match3/engine/field/cover/TwoByTwoCovers.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/object/SpriteObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/tile/bush/BushObject.h"
#include "match3/game/field/tile/bush/BushResources.h"
#include "match3/game/field/tile/bush/BushView.h"
#include "match3/game/field/tile/cage/CagePieceObject.h"
#include "match3/game/field/tile/cage/CagePieceView.h"
#include "match3/game/field/tile/cage/CageResources.h"
#include "match3/game/field/tile/chest/BankObject.h"
#include "match3/game/field/tile/chest/ChestObject.h"
#include "match3/game/field/tile/chest/ChestView.h"
#include "match3/game/field/tile/coloredstone/ColoredStoneObject.h"
#include "match3/game/field/tile/coloredstone/ColoredStoneResources.h"
#include "match3/game/field/tile/coloredstone/ColoredStoneView.h"
#include "match3/game/field/tile/magicbox/MagicBoxObject.h"
#include "match3/game/field/tile/magicbox/MagicBoxResources.h"
#include "match3/game/field/tile/magicbox/MagicBoxView.h"
#include "match3/game/field/view/ObjectView.h"
#include "match3/game/field/view/ObjectViewProxy.h"
#include "match3/game/field/view/OrderToken.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverLayer.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"
#include "utils/FreeList.h"  // GEMVALE_ASAN

namespace match3 {
namespace {

using testsupport::FieldHarness;

// Every effect these objects run, recorded with its numbers and texts.
const std::vector<std::string> Effects = {"Cage_level_destroy",
                                          "Cage_shake",
                                          "Cage_back_destroy",
                                          "Cage_panda_destroy",
                                          "Cage_destroy",
                                          "CagePickupDestroy",
                                          "CageWaveSpawn",
                                          "BushLayerDestroy",
                                          "BushDestroy",
                                          "ColoredStoneLayerDestroy",
                                          "ColoredStoneDestroy",
                                          "CoverBankLabelShake",
                                          "CoverBankLabelDestroy",
                                          "CoverBankDestroy",
                                          "CoverBankLabelSpawn",
                                          "MagicBox_activate",
                                          "MagicBox_Activate_1_giftbox_body",
                                          "MagicBox_Activate_1_shine",
                                          "MagicBox_Activate_1_giftbox_body2",
                                          "MagicBox_Activate_2_giftbox_body",
                                          "MagicBox_Activate_2_shine",
                                          "MagicBox_Activate_2_giftbox_body2",
                                          "MagicBox_Activate_3_giftbox_body",
                                          "MagicBox_Activate_3_shine",
                                          "MagicBox_Activate_3_giftbox_body2",
                                          "MagicBox_open",
                                          "MagicBox_open_giftbox",
                                          "MagicBox_close",
                                          "MagicBox_close_giftbox",
                                          "MagicBox_close_giftbox_lid",
                                          "MagicBox_close_shine",
                                          "MagicBox_end_shine"};

// A picture that names its symbol through its one child, so a test can tell which is shown.
kestrel::testing::BundleRef Named(kestrel::testing::ResourceBundleWriter& writer,
                                  const std::string& name) {
    // The child is an empty compound that draws nothing. It is there for its name, which Shown
    // looks up later.
    kestrel::testing::BundleWriterChild child;
    child.templ = writer.compound({});
    child.name = name;
    return writer.compound({child});
}

// Everything but the bush effect of level 2 and the magic box's inner shine of level 2,
// which stand for missing content.
FieldHarness::OwnContent Content() {
    // Both lambdas below write into this one writer by reference, so its content is taken at the
    // very end, once the symbols are in.
    kestrel::testing::ResourceBundleWriter writer;
    const auto symbol = [&](const std::string& name) {
        writer.symbol("GameField." + name, Named(writer, name));
    };
    const auto particles = [&](const std::string& name) {
        writer.symbol("GameField.Effects." + name, writer.particleEffect({}));
    };
    // It carries its own name as well, so Shown reports it as "MissingObject" and not as an
    // unknown picture.
    writer.symbol("GameField.MissingObject", Named(writer, "MissingObject"));
    for (const char* name :
         {"CoverCage_base",  "CoverCage_panda",     "CoverCage_1",       "CoverCage_2",
          "CoverCage_3",     "CoverCage_4",         "CoverCage_5",       "CoverBush_1",
          "CoverBush_2",     "CoverBush_3",         "CoverBush_4",       "CoverBush_5",
          "CoverBank",       "CoverChest",          "Aquarium_circle",   "CoverMagicBox_1",
          "CoverMagicBox_2", "CoverMagicBox_front", "CoverMagicBox_lid", "CoverMagicBox_closed"})
        symbol(name);
    // Stones have three pictures per exact colour, numbered from 1, as in ColoredStone_blue_2.
    for (const Color* color : Color::Exacts)
        for (int n = 1; n <= 3; ++n)
            symbol("ColoredStone_" + std::string(color->getName()) + "_" + std::to_string(n));
    for (const char* name :
         {"CoverCage_pickup", "Bush_destroy_1_base", "Bush_destroy_3_base", "Bush_destroy_4_base",
          "Bush_destroy_5_base", "MagicBox_InnerEffect_1", "MagicBox_OuterEffect_2"})
        particles(name);
    return {writer.content(), testsupport::RecordingEffectsModule(Effects, {true, false, 10}), ""};
}

// The symbol a display object shows, by its naming child; "" for none.
std::string Shown(const kestrel::DisplayObject* object) {
    // Nothing shown gives "", which differs from the "?" at the end for an object whose name is
    // not in the lists. A test that expects "" therefore does not pass on an unknown picture.
    if (!object)
        return "";
    // Tries each prefix with each suffix. Many of the pairs, such as CoverBush_lid, name no symbol
    // and are simply not found, so one list of suffixes serves all the prefixes. A new picture
    // name has to be added here, or Shown answers "?" for it.
    for (const char* prefix : {"CoverCage_", "CoverBush_", "CoverMagicBox_", "ColoredStone_"})
        for (const char* suffix :
             {"base", "panda", "1", "2", "3", "4", "5", "front", "lid", "closed"}) {
            const std::string name = std::string(prefix) + suffix;
            if (object->findChildByName(name))
                return name;
        }
    for (const Color* color : Color::Exacts)
        for (int n = 1; n <= 3; ++n) {
            const std::string name =
                "ColoredStone_" + std::string(color->getName()) + "_" + std::to_string(n);
            if (object->findChildByName(name))
                return name;
        }
    for (const char* name : {"CoverBank", "CoverChest", "Aquarium_circle", "MissingObject"})
        if (object->findChildByName(name))
            return name;
    return "?";
}

// These two overloads accept a null pointer, so a test can ask about a child that has been taken
// away and get "".
std::string Shown(const EffectObject* effect) {
    return effect ? Shown(effect->displayObject()) : "";
}

std::string Shown(const SpriteObject* sprite) {
    return sprite ? Shown(sprite->displayObject()) : "";
}

// The fixture joins a started field to a small engine board of its own. A test makes a cover on
// board.field, registers it with keep, builds the object for it and hands that to the field with
// add. It then acts on the object and compares calls() with the effects it expects.
class LayeredCoverObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.start();
        // The covers are made on this board's field, so the game field has to work with the same
        // engine. It is attached before the reset, and effects recorded while starting are dropped
        // so that each test begins with an empty record.
        field().engine = &board.engine;
        field().reset();
        calls();
    }
    void TearDown() override {
        // The order matters. The reset comes while the covers still exist, because the field's
        // objects were made from them. The engine pointer is cleared because board is declared
        // after harness and so is destroyed before it, which would leave the field pointing at a
        // dead engine. The covers are disposed last.
        field().reset();
        field().engine = nullptr;
        for (Cover* cover : covers)
            cover->dispose();
    }
    GameField& field() { return harness.field(); }
    GameFieldResources& resources() { return harness.resources(); }
    template <class T>
    T* keep(T* cover) {
        // Registers the cover for disposal in TearDown and returns it, so the call can stand
        // inside a Make expression. A cover must be kept once, since a second entry would dispose
        // it twice.
        covers.push_back(cover);
        return cover;
    }
    template <class T>
    T* add(T* object) {
        // From here the object lives in the field. It goes with removeObject or with the reset in
        // TearDown, and the tests do not dispose it themselves.
        field().addObject(*object);
        return object;
    }
    // Empties the record as it reads it. A bare calls() in a test therefore means that the effects
    // so far are of no interest.
    std::vector<std::string> calls() { return harness.takeRecordedEffects(); }
    int warnings(const std::string& text) const {
        int n = 0;
        // Searches the captured lines of all levels, not warnings alone, and adds 1 for a line
        // that contains the text, however often it occurs in that line.
        for (const auto& line : log.lines)
            n += line.text.find(text) != std::string::npos;
        return n;
    }

    // Declared first, so it is built before the harness and destroyed after it, and covers the
    // whole life of the field.
    testing_support::LogCapture log;
    FieldHarness harness{Content()};
    testing::AsciiBoard board{R"(
        a b a
        b a b
        a b a
    )"};
    // Covers to dispose in TearDown. The pointers that tests hold to them stay valid until then.
    std::vector<Cover*> covers;
};

using Calls = std::vector<std::string>;

TEST_F(LayeredCoverObjectsTest, ACageLosesItsBarsOneByOneThenBreaksItsBackAndPanda) {
    CagePieceObject* cage =
        add(CagePieceObject::Make(*keep(CoverCagePiece::Make(board.field, 0, 5))));
    cage->placeAtCellPosition(1, 2);
    // The arguments are row and column, and the object stands at the centre of the cell: column 2
    // gives x = 2.5 cells and row 1 gives y = 1.5 cells.
    EXPECT_DOUBLE_EQ(cage->x(), 2.5 * field().constants.CellSize);
    EXPECT_DOUBLE_EQ(cage->y(), 1.5 * field().constants.CellSize);
    EXPECT_EQ(Shown(cage->back()), "CoverCage_base");
    EXPECT_EQ(Shown(cage->panda()), "CoverCage_panda");
    EXPECT_EQ(cage->back()->target(), cage) << "children follow the cage";
    // What one lost level leaves behind: the bars shown afterwards and the effects run on the way.
    struct Step {
        const char* bars;
        Calls calls;
    };
    // The argument of Cage_level_destroy is the level being lost, one more than the number on the
    // picture that follows: going from 5 to 4 records 5. The last loss runs no shake, because the
    // back and the panda break instead.
    const Step steps[] = {
        {"CoverCage_4", {"Cage_level_destroy(5)", "Cage_shake()"}},
        {"CoverCage_3", {"Cage_level_destroy(4)", "Cage_shake()"}},
        {"CoverCage_2", {"Cage_level_destroy(3)", "Cage_shake()"}},
        {"CoverCage_1", {"Cage_level_destroy(2)", "Cage_shake()"}},
        {"", {"Cage_level_destroy(1)", "Cage_back_destroy()", "Cage_panda_destroy()"}},
    };
    EXPECT_EQ(Shown(cage->barsPicture()), "CoverCage_5");
    // Counted with the fifth bars picture in place. The first four losses leave one bars picture
    // each and the last leaves none, so the total falls by exactly one.
    const size_t before = field().objectCount();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.bars);
        cage->destroyLevel();
        EXPECT_EQ(Shown(cage->barsPicture()), step.bars);
        EXPECT_EQ(calls(), step.calls);
    }
    EXPECT_EQ(field().objectCount(), before - 1) << "the last bars picture went";
    // The back and the panda are not gone yet. They stay reachable while their death effects run.
    EXPECT_NE(cage->back()->deadFX(), nullptr);
    EXPECT_NE(cage->panda()->deadFX(), nullptr);
}

TEST_F(LayeredCoverObjectsTest, OnlyACageGoneWithoutScoreReleasesAFlyingPandaDrawnFirst) {
    for (bool collected : {false, true}) {
        SCOPED_TRACE(collected);
        CagePieceObject* cage =
            add(CagePieceObject::Make(*keep(CoverCagePiece::Make(board.field, 0, 0))));
        EXPECT_EQ(cage->barsPicture(), nullptr) << "level 0 shows back and panda only";
        EXPECT_NE(cage->panda(), nullptr);
        // A second object with the panda picture, made before the count below so that it does not
        // disturb the comparison.
        EffectObject* other = field().createEffect(resources().cageResources().panda, 550);
        if (collected)
            cage->markCollected();
        // Taken anew in each pass, so whatever the first pass leaves in the field does not upset
        // the second.
        const size_t before = field().objectCount();
        cage->runDestroy();
        // A collected cage runs its own destroy effect and adds no object. Otherwise the pickup
        // effect runs first, on one extra object, which is the one added to the count.
        if (collected) {
            EXPECT_EQ(calls(), (Calls{"Cage_destroy()"}));
            EXPECT_EQ(field().objectCount(), before);
        } else {
            EXPECT_EQ(calls(), (Calls{"CagePickupDestroy()", "Cage_destroy()"}));
            ASSERT_EQ(field().objectCount(), before + 1);
        }
        EXPECT_NE(cage->deadFX(), nullptr);
        // Clears both objects away and drops the effects recorded so far, so the second pass
        // compares its own calls alone.
        field().removeObject(*other);
        field().removeObject(*cage);
        calls();
    }
}

TEST_F(LayeredCoverObjectsTest, ARemovedCageTakesItsChildrenWithIt) {
    const size_t empty = field().objectCount();
    CagePieceObject* cage =
        add(CagePieceObject::Make(*keep(CoverCagePiece::Make(board.field, 0, 3))));
    // Four objects: the cage itself, its back, its panda and one bars picture, whatever the number
    // of bars.
    EXPECT_EQ(field().objectCount(), empty + 4);
    cage->hideWaveSpawn();
    // Only the cage was told to hide. The back's combined alpha is 0 because it takes in the alpha
    // of the cage it follows, and so one spawn effect on the cage is enough to bring back the
    // whole.
    EXPECT_DOUBLE_EQ(cage->back()->concatenatedContainerAlpha(), 0) << "hidden with the cage";
    EXPECT_NE(cage->spawn(), nullptr);
    EXPECT_EQ(calls(), (Calls{"CageWaveSpawn()"}));
    field().removeObject(*cage);
    EXPECT_EQ(field().objectCount(), empty);
}

TEST_F(LayeredCoverObjectsTest, BushAndStonePicturesByLevelAndColour) {
    BushResources& bush = resources().bushResources();
    struct BushCase {
        int32_t level;
        const char* picture;
    };
    // The picture number is the level plus one, held between 1 and 5: level 2 gives 3, levels 4
    // and 5 both give 5, and -3 gives 1. The largest int32_t is included because adding one to it
    // before limiting would overflow.
    for (const BushCase& c : {BushCase{-3, "CoverBush_1"}, BushCase{0, "CoverBush_1"},
                              BushCase{2, "CoverBush_3"}, BushCase{4, "CoverBush_5"},
                              BushCase{5, "CoverBush_5"}, BushCase{2147483647, "CoverBush_5"}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Shown(bush.pictureFor(c.level)), c.picture);
    }
    ColoredStoneResources& stones = resources().coloredStoneResources();
    struct StoneCase {
        const Color* color;
        int32_t level;
        const char* picture;
    };
    // Stones follow the same rule with a range of 1 to 3, so green at level 2 and orange at level
    // 3 both end on picture 3. The last three rows have no stone picture for their colour, null
    // included, and must give nothing rather than a fallback picture.
    const StoneCase cases[] = {
        {&Color::Purple, 0, "ColoredStone_purple_1"},
        {&Color::Blue, 1, "ColoredStone_blue_2"},
        {&Color::Green, 2, "ColoredStone_green_3"},
        {&Color::Orange, 3, "ColoredStone_orange_3"},
        {&Color::Red, -1, "ColoredStone_red_1"},
        {&Color::Yellow, 2147483647, "ColoredStone_yellow_3"},
        {&Color::Super, 1, ""},
        {&Color::Colorless, 1, ""},
        {nullptr, 1, ""},
    };
    for (const StoneCase& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(Shown(stones.pictureFor(c.color, c.level)), c.picture);
    }
}

TEST_F(LayeredCoverObjectsTest, ABushShowsEachLostLayersEffectForASecond) {
    BushObject* bush = add(BushObject::Make(*keep(CoverBushPiece::Make(board.field, 0, 5))));
    BushView* view = bush->bushView();
    EXPECT_EQ(view->sortLayer(), SortLayer::CoverStone);
    EXPECT_EQ(view->level(), 5);
    bush->placeAtCellPosition(0, 0);
    EXPECT_DOUBLE_EQ(bush->x(), 0.5 * field().constants.CellSize);

    // The effect is given the level before the loss plus one, which is the number of the picture
    // that was shown for levels within the range. Level 5 gives 6, and the content has no effect
    // symbol with that number, so the loss goes through with no effect on the view.
    bush->runDestroyLayer();
    EXPECT_EQ(calls(), (Calls{"BushLayerDestroy(6)"}));
    EXPECT_EQ(view->effect(), nullptr) << "no effect symbol for level 6";
    EXPECT_EQ(bush->level(), 4);
    EXPECT_EQ(view->level(), 4);

    bush->runDestroyLayer();
    EXPECT_EQ(calls(), (Calls{"BushLayerDestroy(5)"}));
    // This loss, from level 4, asks for effect 5, which the content has.
    const kestrel::DisplayObject* first = view->effect();
    ASSERT_NE(first, nullptr);
    // Leaves 0.4 of the second on the timer, so the first effect is still running when the next
    // loss comes.
    field().update(0.6);
    // A second loss inside the second starts its effect at once and restarts the timer.
    bush->runDestroyLayer();
    EXPECT_NE(view->effect(), nullptr);
    // The timer is set back to a full second and not added to: 0.4 left over does not make 1.4.
    EXPECT_DOUBLE_EQ(bush->effectTimer(), 1);
    field().update(0.6);
    EXPECT_NE(view->effect(), nullptr) << "1.2 s after the first loss, 0.6 s after the second";
    // After the restart 0.6 and 0.5 make 1.1 seconds, so the effect is over. The timer must then
    // read exactly 0 and not the -0.1 that plain subtraction would leave.
    field().update(0.5);
    EXPECT_EQ(view->effect(), nullptr);
    EXPECT_EQ(bush->effectTimer(), 0);
    // Three losses from 5 leave 2. The record is emptied next because the third loss has also
    // written a line.
    EXPECT_EQ(view->level(), 2);
    calls();

    bush->runDestroy();
    // Here the level is passed as it stands, 2, without the one that a layer loss adds.
    EXPECT_EQ(calls(), (Calls{"BushDestroy(2)"}));
    // The clone belongs to the caller, who has to dispose it. It takes over the level.
    ObjectView* copy = view->clone();
    EXPECT_EQ(static_cast<BushView*>(copy)->level(), 2);
    EXPECT_EQ(static_cast<BushView*>(copy)->effect(), nullptr);
    copy->dispose();
}

TEST_F(LayeredCoverObjectsTest, AColouredStonePassesItsLevelAndColourToItsEffects) {
    EngineColor* blue = board.engine.colors().atIndex(1);
    CoverColoredStone* cover = keep(CoverColoredStone::Make(board.field, blue, 2));
    ColoredStoneObject* stone = add(ColoredStoneObject::Make(*cover));
    // The engine's colour and the one shown are different types, and the object holds the engine
    // colour's visualColor. The expected texts are built from that colour's name, so the test does
    // not depend on which colour has index 1.
    ASSERT_EQ(stone->color(), blue->visualColor);
    const std::string name(blue->visualColor->getName());
    stone->runDestroyLayer();
    // Level 2 is passed as 3, one more than the level before the loss, and the view then stands at
    // 1.
    EXPECT_EQ(calls(), (Calls{"ColoredStoneLayerDestroy(3," + name + ")"}));
    EXPECT_EQ(stone->stoneView()->level(), 1);
    // Destroyed outright: the level it still has, not 0.
    stone->runDestroy();
    EXPECT_EQ(calls(), (Calls{"ColoredStoneDestroy(1," + name + ")"}));
    ObjectView* copy = stone->stoneView()->clone();
    EXPECT_EQ(static_cast<ColoredStoneView*>(copy)->color(), blue->visualColor);
    EXPECT_EQ(static_cast<ColoredStoneView*>(copy)->level(), 1);
    copy->dispose();
}

TEST_F(LayeredCoverObjectsTest, ABankFedItsLastCoinDestroysItsLabelOnceInFrontOfEffects) {
    CoverBank* cover = keep(CoverBank::Make(board.field, 2));
    BankObject* bank = add(BankObject::Make(*cover));
    EffectObject* label = bank->label();
    // The label is a child object with its own sort layer, so it can be moved, animated and
    // destroyed apart from the bank.
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Shown(label), "Aquarium_circle");
    EXPECT_EQ(label->primaryView()->sortLayer(), SortLayer::CoverBankLabel);
    EXPECT_EQ(bank->labelText(), "2");
    // The number is drawn by a text of the aquarium's style, centred in the circle.
    kestrel::Text* text = bank->labelTextField();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "2");
    EXPECT_EQ(text->style(), resources().aquariumLevelText);
    // The box is 50 by 60 with its corner at -24, -31, so its middle lies at 1, -1, next to the
    // label's origin.
    EXPECT_EQ(text->width(), 50);
    EXPECT_EQ(text->height(), 60);
    EXPECT_EQ(text->transform().x(), -24);
    EXPECT_EQ(text->transform().y(), -31);
    // Something else has to be drawn as an effect, made before the label moves there. Otherwise
    // the check below that the label comes last would hold with no rival.
    EffectObject* effect = field().createEffect(resources().aquariumCircle);

    // hit does not lower the level. It shows the one the cover already has, so the cover is
    // changed first, and a hit at level 1 leaves the label at "1".
    cover->level = 1;
    bank->hit();
    EXPECT_EQ(calls(), (Calls{"CoverBankLabelShake()"}));
    EXPECT_EQ(bank->labelText(), "1");
    EXPECT_EQ(text->getText(), "1");
    cover->level = 0;
    bank->hit();
    // At 0 the label still shakes first and then runs its destroy effect. The text goes to "0" and
    // the label stays in the field.
    EXPECT_EQ(calls(), (Calls{"CoverBankLabelShake()", "CoverBankLabelDestroy()"}));
    EXPECT_EQ(text->getText(), "0");
    // The label leaves its own layer for the effects' layer and takes the last place in the
    // drawing order, so the older effect now has something after it.
    EXPECT_EQ(label->primaryView()->sortLayer(), SortLayer::Effect);
    EXPECT_EQ(label->orderToken()->next(), nullptr) << "drawn last";
    EXPECT_NE(effect->orderToken()->next(), nullptr);
    bank->playDestroy();
    EXPECT_EQ(calls(), (Calls{"CoverBankDestroy()"})) << "the label goes once";
    field().removeObject(*effect);
}

TEST_F(LayeredCoverObjectsTest, ABankRemovedWhileOwedCoinsTakesItsLabelWithIt) {
    BankObject* bank = add(BankObject::Make(*keep(CoverBank::Make(board.field, 3))));
    // Tags named "#label" let an effect drive the label directly, by spawning or destroying it.
    bank->notifyTag("#label", "spawn");
    bank->notifyTag("#label", "destroy");
    EXPECT_EQ(calls(), (Calls{"CoverBankLabelSpawn()", "CoverBankLabelDestroy()"}));
    EXPECT_FALSE(bank->isTag("#label")) << "the label tag is not counted";
    bank->hideWaveSpawn();
    EXPECT_EQ(bank->label()->primaryView()->alpha(), 0);
    bank->playDestroy();
    // The "destroy" tag above ran the label's effect but did not mark the label as gone, so a bank
    // that never reached 0 runs it again here. After a hit at level 0, playDestroy leaves the
    // label out.
    EXPECT_EQ(calls(), (Calls{"CoverBankDestroy()", "CoverBankLabelDestroy()"}));
    const size_t before = field().objectCount();
    field().removeObject(*bank);
    // Two objects leave with one call: the bank and its label.
    EXPECT_EQ(field().objectCount(), before - 2);

    ChestObject* chest = add(ChestObject::Make(*keep(CoverChest::Make(board.field))));
    EXPECT_EQ(chest->view()->sortLayer(), SortLayer::CoverChest);
}

// The box's state table: pictures, shines and effects through hits, a volley, closing and
// opening, driven by the "lid" tags its effects send.
class MagicBoxTest : public LayeredCoverObjectsTest {
protected:
    void SetUp() override {
        // The base part comes first, because keep and add below need the field and its engine. The
        // cover is made active before the box is built, since a box made from an inactive cover
        // starts closed and not in the normal state.
        LayeredCoverObjectsTest::SetUp();
        cover = keep(CoverMagicBox::Make(board.field, 1));
        cover->setActive(board.field, true);
        box = add(MagicBoxObject::Make(*cover));
        calls();
    }
    MagicBoxResources& res() { return resources().magicBoxResources(); }
    std::string back() const { return Shown(box->backFace()); }

    // Neither pointer owns anything: the cover is disposed through covers and the box belongs to
    // the field.
    CoverMagicBox* cover = nullptr;
    MagicBoxObject* box = nullptr;
};

TEST_F(MagicBoxTest, HitsGrowTheShinesAndAHeldBackHitReplaysTheActivation) {
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateNormal);
    EXPECT_EQ(back(), "CoverMagicBox_1");
    EXPECT_EQ(Shown(box->frontFace()), "CoverMagicBox_front");
    EXPECT_EQ(box->backFace()->view()->sortLayer(), SortLayer::CoverMagicBoxBack);
    EXPECT_EQ(box->frontFace()->view()->sortLayer(), SortLayer::CoverMagicBoxFront);
    EXPECT_EQ(box->effectInner(), nullptr);

    // The box reads the count from the cover it is given, so the test sets the count first.
    // Without hits the back shows picture 1; with one hit or two it shows picture 2.
    cover->hitCount = 1;
    box->increaseHitCount(*cover);
    EXPECT_EQ(back(), "CoverMagicBox_2");
    ASSERT_NE(box->effectInner(), nullptr);
    ASSERT_NE(box->effectOuter(), nullptr);
    EXPECT_EQ(box->effectInner()->primaryView()->sortLayer(), SortLayer::CoverMagicBoxEffectInner);
    EXPECT_EQ(box->effectOuter()->primaryView()->sortLayer(), SortLayer::CoverMagicBoxEffectOuter);
    // The shine effect is recorded twice because there are two shines, the inner and the outer.
    EXPECT_EQ(calls(), (Calls{"MagicBox_activate(1)", "MagicBox_Activate_1_giftbox_body()",
                              "MagicBox_Activate_1_shine()", "MagicBox_Activate_1_shine()",
                              "MagicBox_Activate_1_giftbox_body2()"}));

    // Two hits: the level-1 shines end; the inner shine of level 2 is missing from the
    // content, so only the outer one is made, with one warning.
    cover->hitCount = 2;
    // A change of count replaces the shines: both old ones get their end effect before the new
    // activation starts. Just one shine line follows, as only the outer shine could be made.
    box->increaseHitCount(*cover);
    EXPECT_EQ(box->effectInner(), nullptr);
    ASSERT_NE(box->effectOuter(), nullptr);
    EXPECT_EQ(box->displayLayer(), 2);
    EXPECT_EQ(calls(),
              (Calls{"MagicBox_end_shine()", "MagicBox_end_shine()", "MagicBox_activate(2)",
                     "MagicBox_Activate_2_giftbox_body()", "MagicBox_Activate_2_shine()",
                     "MagicBox_Activate_2_giftbox_body2()"}));
    // The count is still 2 on the next call, so the activation plays again on the same shine.
    // Comparing the pointers shows that it was not ended and built anew.
    EffectObject* outer = box->effectOuter();
    box->increaseHitCount(*cover);
    EXPECT_EQ(box->effectOuter(), outer) << "a held-back hit changes no picture";
    EXPECT_EQ(back(), "CoverMagicBox_2");
    EXPECT_EQ(calls(),
              (Calls{"MagicBox_activate(2)", "MagicBox_Activate_2_giftbox_body()",
                     "MagicBox_Activate_2_shine()", "MagicBox_Activate_2_giftbox_body2()"}));
    EXPECT_EQ(warnings("Magic box shine MagicBox_InnerEffect_2 has no particle effect"), 1);

    // The volley: the activation with 3 on the shines, then they end and the box is empty.
    cover->hitCount = 0;
    // The cover is already at 0 when the volley is reported, yet the activation is numbered 3. It
    // plays on the one shine that is left, which ends afterwards, so a single end effect is
    // recorded.
    box->resetHitCount(*cover);
    EXPECT_EQ(calls(), (Calls{"MagicBox_activate(3)", "MagicBox_Activate_3_giftbox_body()",
                              "MagicBox_Activate_3_shine()", "MagicBox_Activate_3_giftbox_body2()",
                              "MagicBox_end_shine()"}));
    EXPECT_EQ(back(), "CoverMagicBox_1");
    EXPECT_EQ(box->effectOuter(), nullptr);
    EXPECT_EQ(box->displayLayer(), 0);
    // The box is empty, so a count of 2 builds the shines anew and meets the missing inner one
    // again. The number of warnings must stay at 1.
    cover->hitCount = 2;
    box->increaseHitCount(*cover);
    EXPECT_EQ(warnings("Magic box shine"), 1) << "warned once";
}

TEST_F(MagicBoxTest, ClosingAndOpeningFollowTheLidTagsAndCatchUpOnChangesMeanwhile) {
    cover->hitCount = 1;
    box->increaseHitCount(*cover);
    calls();
    cover->setActive(board.field, false);
    box->updateActive(*cover, false);
    // The state does not jump to closed. It waits in Closing until the "lid" tag reports "close",
    // and the lid object exists from the start of the closing.
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateClosing);
    ASSERT_NE(box->lid(), nullptr);
    EXPECT_EQ(box->lid()->view()->sortLayer(), SortLayer::CoverMagicBoxLidBehind);
    // The shines are let go at once and the back returns to its empty picture, although the
    // closing effects have only begun.
    EXPECT_EQ(box->effectInner(), nullptr);
    EXPECT_EQ(back(), "CoverMagicBox_1");
    EXPECT_EQ(calls(), (Calls{"MagicBox_close_shine()", "MagicBox_close_shine()",
                              "MagicBox_close_giftbox()", "MagicBox_close_giftbox()",
                              "MagicBox_close_giftbox_lid()", "MagicBox_close()"}));
    // "up" comes partway through the closing and moves the lid from behind the box to the lid
    // layer in front.
    box->notifyTag("lid", "up");
    EXPECT_EQ(box->lid()->view()->sortLayer(), SortLayer::CoverMagicBoxLid);
    // Active again before the closing ends: ignored now, caught up by "close".
    cover->setActive(board.field, true);
    box->updateActive(*cover, true);
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateClosing);
    // The tag's name is checked before its value: "close" sent to another tag must not move the
    // box on.
    box->notifyTag("other", "close");
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateClosing) << "other tags ignored";
    EXPECT_FALSE(box->isTag("other"));
    calls();
    // The end of the closing looks at the cover again. It is active by now, so the box goes
    // straight on to opening and does not rest in the closed state.
    box->notifyTag("lid", "close");
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateOpening);
    EXPECT_EQ(box->lid(), nullptr) << "released on opening";
    // The back shows the closed picture during the opening, so the front face is hidden until
    // "open" sets its alpha to 1 again.
    EXPECT_EQ(box->frontFace()->viewTransform()->alpha.base(), 0);
    EXPECT_EQ(back(), "CoverMagicBox_closed");
    EXPECT_EQ(calls(),
              (Calls{"MagicBox_open()", "MagicBox_open_giftbox()", "MagicBox_open_giftbox()"}));
    // A hit while opening is shown by "open"; a hit is not shown meanwhile.
    cover->hitCount = 1;
    box->increaseHitCount(*cover);
    EXPECT_EQ(calls(), Calls{});
    // "open" also reads the cover's current count, which is how the hit that ran no effect above
    // gets its picture and its shine.
    box->notifyTag("lid", "open");
    EXPECT_EQ(box->displayState(), MagicBoxObject::DisplayStateNormal);
    EXPECT_EQ(box->frontFace()->viewTransform()->alpha.base(), 1);
    EXPECT_EQ(back(), "CoverMagicBox_2");
    EXPECT_NE(box->effectOuter(), nullptr);
}

TEST_F(MagicBoxTest, AnInactiveBoxStartsClosedAndARemovedBoxTakesItsShines) {
    // Already counts the fixture's own box with its two faces, which matters for the sums below.
    const size_t before = field().objectCount();
    // No setActive call here: the cover starts out inactive, which is why the box starts closed,
    // with its front face hidden and without a lid.
    CoverMagicBox* closed = keep(CoverMagicBox::Make(board.field, 1));
    MagicBoxObject* shut = add(MagicBoxObject::Make(*closed));
    EXPECT_EQ(shut->displayState(), MagicBoxObject::DisplayStateClosed);
    EXPECT_EQ(Shown(shut->backFace()), "CoverMagicBox_closed");
    // The face stays hidden through the frames, which set its view's alpha from the object.
    field().update(0.02);
    EXPECT_EQ(shut->frontFace()->view()->alpha(), 0);
    EXPECT_EQ(shut->lid(), nullptr);
    // Opening again before it ends: "open" finds the box inactive and closes at once.
    closed->setActive(board.field, true);
    // The first report starts the opening. The second comes while that still runs and changes
    // nothing by itself, so the box learns of it when "open" arrives.
    shut->updateActive(*closed, true);
    closed->setActive(board.field, false);
    shut->updateActive(*closed, false);
    calls();
    shut->notifyTag("lid", "open");
    EXPECT_EQ(shut->displayState(), MagicBoxObject::DisplayStateClosing);
    EXPECT_NE(shut->lid(), nullptr);

    // The four new objects are the second box, its back face, its front face and the lid it made
    // for closing.
    EXPECT_EQ(field().objectCount(), before + 4) << "the box, its faces and its lid";
    cover->hitCount = 1;
    // Done after the count above, so the shines must be gone again for the last sum to come out.
    box->increaseHitCount(*cover);
    EXPECT_NE(box->effectInner(), nullptr);
    field().removeObject(*shut);
    field().removeObject(*box);
    // The field has removed the box, so the fixture's pointer must not be used any more.
    box = nullptr;
    // All that this test added is gone, and so are the three objects of the fixture's box that
    // were in the first count: box, back and front.
    EXPECT_EQ(field().objectCount(), before - 3) << "faces, lid and shines went with the boxes";
}

// A report without its piece fails at the report's boundary, naming what was missing.
TEST_F(LayeredCoverObjectsTest, AReportWithoutItsPieceIsRefusedNamingIt) {
    // A call with a null piece and the message it must lead to.
    struct Case {
        std::function<void()> report;
        const char* error;
    };
    // The lambdas hold the fixture by reference and run within this test, while the field is still
    // there. Each message opens with the name of the report, so a mistake in one handler cannot
    // pass for another.
    const Case cases[] = {
        {[&] { field().onCoverLevelDestroyed(nullptr); },
         "onCoverLevelDestroyed failed: a cover level loss reported without its cover"},
        {[&] { field().onCoverCageLevelDestroyed(nullptr); },
         "onCoverCageLevelDestroyed failed: a cage level loss reported without its cage"},
        {[&] { field().onCoverChestHit(nullptr); },
         "onCoverChestHit failed: a chest hit reported without its chest"},
        {[&] { field().onCoverBankEats(nullptr, nullptr, 0); },
         "onCoverBankEats failed: a coin for a bank reported without its bank or chest"},
        {[&] { field().onCoverBankLevelDecreases(nullptr); },
         "onCoverBankLevelDecreases failed: a bank level loss reported without its bank"},
        {[&] { field().onMagicBoxIncreaseHitCount(nullptr); },
         "onMagicBoxIncreaseHitCount failed: a magic box hit reported without its box"},
        {[&] { field().onMagicBoxTriggerEnd(nullptr); },
         "onMagicBoxTriggerEnd failed: a magic box volley reported without its box"},
        {[&] { field().onMagicBoxActiveStateChanges(nullptr, true); },
         "onMagicBoxActiveStateChanges failed: a magic box activity change reported without its "
         "box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Only the first engine error after a reset is reported.
        field().reset();
        // Lines of the case before, and those the reset may write, are dropped, so the count of 1
        // belongs to this report alone.
        log.lines.clear();
        c.report();
        // The report returns normally: the error reaches the log as an engine error and is not
        // thrown to the caller.
        EXPECT_EQ(warnings(std::string("Match3 engine error 'report_failed'[null]: ") + c.error),
                  1);
    }
}

#if !defined(GEMVALE_ASAN)
// Each view goes back to its pool once; a second dispose is refused.
TEST(LayeredCoverViewTest, ASecondDisposeOfAViewIsADoubleFree) {
    // One view of each kind. The second dispose is a call on an object already given back, so the
    // test is built only where GEMVALE_ASAN is not defined.
    const std::vector<ObjectView*> views = {
        CagePieceView::Make(), BushView::Make(2), ColoredStoneView::Make(&Color::Red, 1),
        ChestView::Make(),     BankView::Make(3), MagicBoxView::Make()};
    for (ObjectView* view : views) {
        view->dispose();
        try {
            view->dispose();
            // Reached when the second dispose returns without an error. An exception of another
            // type is not caught here and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const kestrel::Error& e) {
            EXPECT_STREQ(e.what(), "double free");
        }
    }
}
#endif

// The crafted variant (a bank's and a magic box's counts of 2^31 - 1) plays and draws.
TEST(LayeredCoverLevelTest, TheCraftedLevelPlaysAndDraws) {
    testsupport::FieldHarness harness;
    harness.start();
    harness.loadGame(GEMVALE_TEST_DATA "/levels/views-covers2-bad.match3");
    // The frames run before the draw, so the objects are stepped with the large counts as well as
    // drawn.
    for (int frame = 0; frame < 3; ++frame)
        harness.step(1.0 / 60);
    harness.draw(0, 0);
    GameField& field = harness.field();
    EngineCell* cell = field.cells().getVisibleCell(10, 0);
    ASSERT_NE(cell, nullptr);
    // A bank lies in the same cover layer as a chest, so the cast to BankObject is what tells the
    // two apart.
    Cover* cover = cell->covers.find(CoverLayer::Chest);
    ASSERT_NE(cover, nullptr);
    auto* bank = dynamic_cast<BankObject*>(field.cells().getObjectMapping(*cover));
    ASSERT_NE(bank, nullptr);
    // The largest int32_t must appear in full, neither wrapped nor shortened.
    EXPECT_EQ(bank->labelText(), "2147483647");
    Cover* magic = field.cells().getVisibleCell(10, 1)->covers.find(CoverLayer::MagicBox);
    ASSERT_NE(magic, nullptr);
    EXPECT_NE(dynamic_cast<MagicBoxObject*>(field.cells().getObjectMapping(*magic)), nullptr);
}

// The fixture level through the engine: each cover's main piece gets its own object, with
// the level and colour it was read with, and the board steps and draws.
TEST(LayeredCoverLevelTest, TheFixtureLevelShowsEveryCoverWithItsOwnObject) {
    testsupport::FieldHarness harness;
    harness.start();
    harness.loadGame(GEMVALE_TEST_DATA "/levels/views-covers2.match3");
    for (int frame = 0; frame < 3; ++frame)
        harness.step(1.0 / 60);
    harness.draw(0, 0);
    GameField& field = harness.field();
    // A cell that is not visible, a cell without such a cover and a cover without an object all
    // give null. dynamic_cast passes null on, so the assertions below catch each of these cases as
    // well as an object of the wrong type.
    const auto object = [&](int32_t row, int32_t column, int32_t layer) -> CellLayerObject* {
        EngineCell* cell = field.cells().getVisibleCell(row, column);
        Cover* cover = cell ? cell->covers.find(layer) : nullptr;
        return cover ? field.cells().getObjectMapping(*cover) : nullptr;
    };
    for (int32_t bars = 0; bars <= 5; ++bars) {
        // Row 0 has a cage in each second column, and the one with n bars stands at column 2n. The
        // last, with 5 bars at column 10, is used again further down.
        auto* cage = dynamic_cast<CagePieceObject*>(object(0, 2 * bars, CoverCagePiece::Layer));
        ASSERT_NE(cage, nullptr) << bars;
        EXPECT_EQ(cage->bars(), bars);
        EXPECT_EQ(cage->barsPicture() != nullptr, bars > 0);
    }
    for (int32_t level = 0; level <= 4; ++level) {
        // Bushes use the same spacing in row 2, so level 4 stands at column 8.
        auto* bush = dynamic_cast<BushObject*>(object(2, 2 * level, CoverBushPiece::Layer));
        ASSERT_NE(bush, nullptr) << level;
        EXPECT_EQ(bush->level(), level);
    }
    for (int32_t level = 0; level <= 3; ++level)
        for (int32_t c = 0; c < 6; ++c) {
            // Rows 4 to 7 hold the levels 0 to 3 and columns 0 to 5 the exact colours in index
            // order, so the stone at row 6, column 1 has level 2 and the colour Exact(1).
            auto* stone =
                dynamic_cast<ColoredStoneObject*>(object(4 + level, c, CoverLayer::Stone));
            ASSERT_NE(stone, nullptr);
            EXPECT_EQ(stone->level(), level);
            EXPECT_EQ(stone->color(), &Color::Exact(c));
        }
    for (int32_t c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NE(dynamic_cast<ChestObject*>(object(8, c, CoverLayer::Chest)), nullptr);
        // Row 8 has chests in columns 0 to 3 and banks in columns 4 to 7 with levels 1 to 4. The
        // magic boxes are in row 9.
        auto* bank = dynamic_cast<BankObject*>(object(8, 4 + c, CoverLayer::Chest));
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(bank->level(), c + 1);
        EXPECT_NE(bank->label(), nullptr);
        auto* box = dynamic_cast<MagicBoxObject*>(object(9, c, CoverLayer::MagicBox));
        ASSERT_NE(box, nullptr);
        EXPECT_NE(box->backFace(), nullptr);
    }
    // The reports reach the objects of the covers they name.
    EngineCell* bankCell = field.cells().getVisibleCell(8, 4);
    auto* bankCover = static_cast<CoverBank*>(bankCell->covers.find(CoverLayer::Chest));
    auto* bank = dynamic_cast<BankObject*>(field.cells().getObjectMapping(*bankCover));
    // The level is lowered by hand before the report, since the object reads it from the cover. At
    // 0 the label must go.
    bankCover->level = 0;
    field.onCoverBankLevelDecreases(bankCover);
    EXPECT_TRUE(bank->labelDestroyed());
    EngineCell* cageCell = field.cells().getVisibleCell(0, 10);
    auto* cageCover = static_cast<CoverCagePiece*>(cageCell->covers.find(CoverCagePiece::Layer));
    auto* cage = dynamic_cast<CagePieceObject*>(field.cells().getObjectMapping(*cageCover));
    // Here the test leaves the cover as it is. The report itself takes a bar off the object, from
    // 5 to 4.
    field.onCoverCageLevelDestroyed(cageCover);
    EXPECT_EQ(cage->bars(), 4);
    // A coin on its way: the trail from the chest, once placed there.
    auto* chestCover = static_cast<CoverChest*>(
        field.cells().getVisibleCell(8, 0)->covers.find(CoverLayer::Chest));
    // The bank at column 5 still has its level and its label, unlike the one at column 4 that was
    // emptied above.
    auto* other =
        static_cast<CoverBank*>(field.cells().getVisibleCell(8, 5)->covers.find(CoverLayer::Chest));
    // Taken after the reports above, so what they added or removed does not count.
    const size_t before = field.objectCount();
    // The arrival time lies ahead of the field's clock, so the coin is still under way and its
    // trail is the one new object.
    field.onCoverBankEats(other, chestCover, field.clock().lastTimestamp + 5000);
    EXPECT_EQ(field.objectCount(), before + 1);
}

}  // namespace
}  // namespace match3
