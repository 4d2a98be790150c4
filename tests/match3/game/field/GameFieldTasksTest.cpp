// The presenter's answers to the engine's task, missile, fossil, food and level script reports
// over a small ASCII board: a missile's hit effect by the target's top cover, a launching
// mine's change into a plain chip, the delay of a task's progress after the pickup's flight,
// a scored fossil's last effect, the hint arrow, the speech bubbles and highlights of the
// player's field only, and a modal bubble swallowing the board's touches.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "display/tree/DisplayObjectUpdateList.h"
#include "lua/LuaScriptRegistry.h"
#include "lua/LuaState.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/FieldRegion.h"
#include "match3/engine/field/chip/CharacterChip.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/cover/CoverBound.h"
#include "match3/engine/field/cover/CoverSnakePiece.h"
#include "match3/engine/field/decor/Decor.h"
#include "match3/engine/field/fossils/Fossil.h"
#include "match3/engine/goal/GoalEventType.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/hit/HitSource.h"
#include "match3/engine/observer/IMatch3EngineListener.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/MissileTrigger.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/chip/ChipView.h"
#include "match3/game/field/chip/ChipViewStandard.h"
#include "match3/game/field/chip/chipObjects/FoodChipObject.h"
#include "match3/game/field/clock/FieldClock.h"
#include "match3/game/field/decor/DecorObjectSet.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/pickup/IPickupScoreTarget.h"
#include "match3/game/field/pickup/PickupConfig.h"
#include "match3/game/field/pickup/PickupController.h"
#include "match3/game/field/pickup/PickupInstance.h"
#include "match3/game/field/pickup/PickupReports.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/screen/ITaskObserver.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/game/field/speech/GuidanceReports.h"
#include "match3/level/Direction.h"
#include "match3/level/fossil/FossilRotation.h"
#include "match3/level/fossil/FossilType.h"
#include "math/Transform2D.h"
#include "shell/ApplicationContext.h"
#include "support/FieldHarness.h"
#include "support/LogCapture.h"
#include "support/ResourceBundleWriter.h"
#include "support/SequenceRandom.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using Lines = std::vector<std::string>;
using kestrel::testing::SequenceRandom;

// Checks the field's reactions in two ways. The fixture's tests hand reports to the field with
// objects made on the spot and move time forward by small updates; the last test instead plays a
// real level and makes its report from inside an engine step, to see whether the engine is held.
// Results are read from the recorded effects, from small spies in place of the task panel and the
// overlay, and from the object count, which shows when something leaving is really gone. Engine
// times are in ticks, 10000 to the second.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    // Particle effects without systems: the effect objects made from them leave at their first
    // update.
    for (const char* name : {"Missile", "MissileHit", "MissilePreHit", "MissileLaunch", "HintArrow",
                             "AcornParticle", "AcornZerolvlParticle"})
        writer.symbol(std::string("GameField.Effects.") + name, writer.particleEffect({}));
    // The pickup config in the task progress test refers to these two symbols by name.
    writer.symbol("Pickup.Star", writer.compound({}));
    writer.symbol("Pickup.Trail", writer.particleEffect({}));
    const std::vector<std::string> ids{"MissileStart",         "AltMissileStart",
                                       "MineMissileHit",       "MissileHitGeneric",
                                       "MissileSnakeHit",      "MissileGumHit",
                                       "MineBecomesRegular",   "RegularAppearFromMine",
                                       "FossilCollected",      "FossilScored",
                                       "HintArrowAppear",      "HintArrowDisappear",
                                       "MissileEnd",           "PickupMove",
                                       "ParticleMove",         "CharacterEats",
                                       "CharacterConsumeFood", "CharacterConsumeFoodlvl0",
                                       "FoodLevelDestroy",     "FoodLevelDestroyEaten"};
    std::string effects = testsupport::RecordingEffectsModule(ids, {true, false, 0.1});
    // The pickup callback answers the template's own result table.
    const std::string last = "return effects\n";
    // Inserted before the module's last return, since the function must be in the table when the
    // module hands it out. If that line were not found, insert would throw instead of building a
    // broken script.
    effects.insert(effects.rfind(last),
                   "effects.Answer = function(pickup, particle, data) return data.result or {} "
                   "end\n");
    return {writer.content(), effects, ""};
}

// The chip at (2, 2) is a mine of its slot's colour, the one at (4, 0) a character and those
// at (4, 1) and (4, 2) food of levels 0 and 1; every other chip is a plain chip.
AsciiBoard::ChipFactory MineInTheMiddle() {
    return [](Field& field, EngineCell& cell, int32_t slot) -> Chip* {
        // A negative slot stands for no colour, and the chip is then made with none.
        const EngineColor* color = slot >= 0 ? field.colorSet().atIndex(slot) : nullptr;
        if (cell.row == 2 && cell.column == 2)
            return MineChip::Make(field)->withColor(color);
        if (cell.row == 4 && cell.column == 0)
            return CharacterChip::Make(field);
        if (cell.row == 4 && (cell.column == 1 || cell.column == 2))
            return FoodChip::Make(field, cell.column - 1);
        // The special cells have returned before this, so every remaining cell ends here.
        return NormalChip::Make(field)->withColor(color);
    };
}

// Stands in for the task panel and keeps each task with its delay, in the order told.
class TaskSpy final : public ITaskObserver {
public:
    void loadTasks(Match3Engine&, GoalTaskList&) override {}
    void onTaskProgress(GoalTask& task, double delay) override {
        progress.push_back({&task, delay});
    }
    std::vector<std::pair<GoalTask*, double>> progress;
};

// Writes each call down as one line, such as "1000 on region" or "1000 off none". The region's
// content is not recorded, only whether there was one.
class HighlightSpy final : public GameScreenOverlay {
public:
    void updateHighlight(int32_t priority, bool active, const FieldRegion* region,
                         const std::vector<kestrel::DisplayObject*>*) override {
        told.push_back(std::to_string(priority) + (active ? " on " : " off ") +
                       (region ? "region" : "none"));
    }
    Lines told;
};

// Gives a flight its destination. The score it brings is ignored, since only the flight's time
// matters to the test.
class ScoreTarget final : public IPickupScoreTarget {
public:
    void addScoreFromPickup(PickupInstance*, int32_t) override {}
    kestrel::DisplayObject* getPickupTarget() override { return node.get(); }
    kestrel::DisplayObjectRef node = kestrel::DisplayObject::Make();
};

class GameFieldTasksTest : public ::testing::Test {
protected:
    // Loads the corner, then sets the missile's timing by hand so the waiting times in the tests
    // do not depend on the shipped constants.
    void SetUp() override {
        harness.start();
        harness.showCorner(board->engine, 5, 5);
        GameConstants& c = harness.resources().gameConstants;
        c.MissileStartDelay = 0.1;
        c.MissileReadyTime = 0.2;
        c.MissileOrbitRadius = 57;
        c.MissileFlyStartDelay = 0.1;
        c.MissileFlySpeedHalf = 0.25;
        c.MissileBezierRadius = 114;
        c.MissileBezierMinRadius = 0.5;
        c.MissileBezierMaxRadius = 1;
        // Shared by the triggers of a test and therefore disposed only after them.
        hit = HitSource::Make(HitSource::ID_DEBUG, 0, 1, 0, board->cell(2, 2));
        // Throws away what the setup recorded, so that a test's first read holds its own effects
        // alone.
        takeEffects();
    }
    void TearDown() override {
        // First of all, while the triggers, the hit and the chips that the field's objects belong
        // to still exist.
        field().reset();
        for (MissileTrigger* trigger : triggers)
            trigger->dispose();
        hit->dispose();
        // The board goes before the harness, which is declared first, so the field must not keep
        // the engine's address.
        field().engine = nullptr;
    }

    GameField& field() { return harness.field(); }
    // A plain missile launched by the chip at (2, 2).
    MissileTrigger& trigger() {
        MissileTrigger* made = MissileTrigger::Make(board->cell(2, 2), MissileTrigger::TYPE_NORMAL,
                                                    nullptr, 2000, *hit, false, 0, 1);
        // The launching chip is set by hand. It is the mine at (2, 2), and the change into a plain
        // chip starts from it.
        made->source = board->cell(2, 2)->currentChip;
        triggers.push_back(made);
        return *made;
    }
    Lines takeEffects() { return harness.takeRecordedEffects(); }
    // Compares whole lines, brackets and arguments included, so a name alone never matches.
    static bool Has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Moves time in steps of 0.05 s, so 0.3 s takes about six updates. Rounding in the sum may add
    // one, which is why the tests wait a little longer than they must or for a whole step.
    void updateFor(double seconds) {
        for (double t = 0; t < seconds; t += 0.05)
            field().update(0.05);
    }

    FieldHarness harness{Content()};
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c a b
        b c a b c
        c a a c a
        a b c a b
        b c a b c
    )",
                                                                     7, MineInTheMiddle());
    // Its origin is the mine's cell.
    HitSource* hit = nullptr;
    std::vector<MissileTrigger*> triggers;
};

TEST_F(GameFieldTasksTest, AMissileHitShowsTheEffectOfTheTargetsTopCover) {
    // Fixes the random choices for the length of the test, so that its run is repeatable.
    SequenceRandom random(SequenceRandom::Golden(64));
    Field& engineField = board->field;
    struct Case {
        const char* name;
        std::function<Cover*()> make;
        const char* shown;
    };
    // Only the snake piece and the gum have an effect of their own. Honey shows that another cover
    // falls back to the same effect as no cover.
    const std::vector<Case> cases{
        {"no cover", [] { return nullptr; }, "MissileHitGeneric()"},
        {"snake piece",
         [&] { return CoverSnakePiece::Make(engineField, 1, false, false, Direction::Horizontal); },
         "MissileSnakeHit()"},
        {"gum", [&] { return CoverBound::Make(engineField, CoverBound::TYPE_GUM, 1, false); },
         "MissileGumHit()"},
        {"honey", [&] { return CoverBound::Make(engineField, CoverBound::TYPE_HONEY, 1, false); },
         "MissileHitGeneric()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissileTrigger& t = trigger();
        field().onMissileCreated(&t, 0, 1);
        // The target is set between the creation and the launch, as the launch is what starts the
        // flight towards it.
        t.target = board->cell(0, 4);
        t.targetChip = t.target->currentChip;
        // 6000 ticks are 0.6 s, the time the update after the launch lets pass, so the missile has
        // flown when the hit is reported.
        t.flyTime = 6000;
        field().onMissileLaunched(&t);
        updateFor(0.6);
        Cover* cover = c.make();
        // Put straight into the cell's top slot: the field looks at the engine's cover here, and
        // no cover object is needed for that.
        t.target->covers.top = cover;
        // Drops the effects of the launch and the flight, leaving those of the hit alone for the
        // check.
        takeEffects();
        field().onMissileHitBegin(&t, t.target);
        // Taken out before it is disposed, so the cell does not keep a pointer to a cover that is
        // gone.
        t.target->covers.top = nullptr;
        if (cover)
            cover->dispose();
        const Lines effects = takeEffects();
        EXPECT_TRUE(Has(effects, "MineMissileHit()"));
        EXPECT_TRUE(Has(effects, c.shown));
        // The other two must be absent, so exactly one of the three target effects is shown.
        for (const char* other : {"MissileHitGeneric()", "MissileSnakeHit()", "MissileGumHit()"})
            if (std::string(other) != c.shown) {
                EXPECT_FALSE(Has(effects, other)) << other;
            }
        // The missile's object is out of the mapping as soon as the hit begins, although its last
        // effects may still run.
        EXPECT_EQ(field().cells().mapping().find(&t), nullptr);
        // Lets those effects end before the next case launches its missile.
        updateFor(2);
    }
}

TEST_F(GameFieldTasksTest, AMissileTriggerWithoutItsObjectShowsNothing) {
    // No onMissileCreated is called for this trigger, so the field has no object for it.
    MissileTrigger& t = trigger();
    t.target = board->cell(0, 0);
    const size_t before = field().objectCount();
    testing_support::LogCapture log;
    field().onMissileLaunched(&t);
    field().onMissileHitBegin(&t, t.target);
    EXPECT_EQ(takeEffects(), Lines{});
    // Both reports must return early: nothing new is shown and nothing is logged as an error.
    EXPECT_EQ(field().objectCount(), before);
    EXPECT_TRUE(log.at("error").empty());
}

TEST_F(GameFieldTasksTest, ACharacterEatsFoodOfEachLevelAndAHitForgetsIt) {
    // The cast relies on the chip factory, which puts the character at (4, 0).
    auto& character = static_cast<CharacterChip&>(*board->cell(4, 0)->currentChip);
    struct Case {
        int32_t column;
        const char* consume;
    };
    for (const Case& c :
         {Case{1, "CharacterConsumeFoodlvl0(0.25)"}, Case{2, "CharacterConsumeFood(0.25)"}}) {
        SCOPED_TRACE(c.column);
        auto& food = static_cast<FoodChip&>(*board->cell(4, c.column)->currentChip);
        auto* object = dynamic_cast<FoodChipObject*>(field().cells().getObjectMapping(food));
        ASSERT_NE(object, nullptr);
        // The meal is reported for tick 12500 with the clock at 10000, so 2500 ticks are left, the
        // 0.25 s in both effects.
        field().clock().lastTimestamp = 10000;
        field().onCharacterEats(&character, &food, 12500);
        // The flag outlives this report: it is what turns the following level loss into the eaten
        // variant.
        EXPECT_TRUE(object->eaten);
        EXPECT_EQ(takeEffects(), (Lines{"CharacterEats(0.25)", c.consume}));
        field().onChipFoodLevelDestroy(&food);
        EXPECT_EQ(takeEffects(),
                  (Lines{"FoodLevelDestroyEaten(" + std::to_string(food.level) + ")"}));
        // A hit clears the flag, so a level lost to it later would not look eaten. The end report
        // closes the pair before the next case.
        field().onApplyChipHitBegin(&food, nullptr);
        EXPECT_FALSE(object->eaten);
        field().onApplyChipHitEnd(&food, nullptr);
    }
    // Without the character's object the food is still marked eaten and its particle shows,
    // with nothing to run on it.
    auto& food = static_cast<FoodChip&>(*board->cell(4, 1)->currentChip);
    // Removes the character's object but leaves the chip on the board, so the report can still
    // name it.
    field().cells().unloadCell(4, 0);
    field().onCharacterEats(&character, &food, 10000);
    EXPECT_TRUE(dynamic_cast<FoodChipObject*>(field().cells().getObjectMapping(food))->eaten);
    EXPECT_EQ(takeEffects(), Lines{});
}

TEST_F(GameFieldTasksTest, DecorIsKeptOnceAndGoesWithTheReset) {
    Decor* first = Decor::Make(DecorType::TrapPointer, 1, 1);
    Decor* second = Decor::Make(DecorType::TrapPointer, 3, 2);
    // References held by the test, so the decors are still valid for the checks after the field
    // has let them go. They are released at the end.
    first->addRef();
    second->addRef();
    testing_support::LogCapture log;
    field().onDecorAdded(first);
    // Adding the same decor again changes nothing: the size after three reports is 2, and no
    // warning is logged.
    field().onDecorAdded(first);
    field().onDecorAdded(second);
    EXPECT_EQ(field().decorSet.size(), 2u);
    field().onDecorRemoved(first);
    EXPECT_FALSE(field().decorSet.contains(*first));
    EXPECT_TRUE(field().decorSet.contains(*second));
    EXPECT_TRUE(log.at("warning").empty());
    // One decor is still in the set here, so the reset is what empties it.
    field().reset();
    EXPECT_EQ(field().decorSet.size(), 0u);
    first->removeRef();
    second->removeRef();
}

TEST_F(GameFieldTasksTest, ALaunchingMineShowsAPlainElevatedChipWhileItsLookLeaves) {
    SequenceRandom random(SequenceRandom::Golden(64));
    Chip* mine = board->cell(2, 2)->currentChip;
    ChipObject* object = field().cells().getObjectMapping(*mine);
    ASSERT_NE(object, nullptr);
    ChipView* mineView = object->view();
    ASSERT_NE(dynamic_cast<ChipViewMine*>(mineView), nullptr);
    // Read before the change, because the mine's view leaves together with its look.
    const Color* color = mineView->getColor();
    const size_t before = field().objectCount();

    MissileTrigger& t = trigger();
    // The creation report alone makes the change; the missile has not been launched yet.
    field().onMissileCreated(&t, 0, 1);
    const Lines effects = takeEffects();
    EXPECT_TRUE(Has(effects, "MineBecomesRegular()"));
    EXPECT_TRUE(Has(effects, "RegularAppearFromMine()"));
    // The mine chip keeps its object and cell, which show a plain chip of its colour above the
    // others.
    EXPECT_EQ(board->cell(2, 2)->currentChip, mine);
    EXPECT_EQ(field().cells().getObjectMapping(*mine), object);
    // The same object now has another view. The old view moved to an object of its own, which
    // plays the leaving effect.
    ASSERT_NE(object->view(), mineView);
    EXPECT_NE(dynamic_cast<ChipViewNormal*>(object->view()), nullptr);
    EXPECT_EQ(object->view()->getColor(), color);
    EXPECT_TRUE(object->view()->elevated());
    // The missile, the launch effect and the object leaving with the mine's view.
    EXPECT_EQ(field().objectCount(), before + 3);
    // Long enough for the launch effect, which leaves at its first update, and for the mine's old
    // look to finish. Of the three added objects the missile remains.
    updateFor(0.3);
    EXPECT_EQ(field().objectCount(), before + 1) << "only the missile stays";
    EXPECT_EQ(field().cells().getObjectMapping(*mine), object);
}

TEST_F(GameFieldTasksTest, ATaskShowsItsProgressAfterThePickupsFlightOrATenthOfASecond) {
    // A flight of 600 px at 1200 px/s plus 0.1 s, and a fly delay of 0.15 s.
    kestrel::ApplicationContext& context = harness.context();
    // The flight takes 600 / 1200 + 0.1 = 0.6 s. The general FlyDelay is 0, so the 0.15 s can only
    // come from the result that the callback Answer returns for the pickup.
    const std::string module =
        "return {ScoreMinOverflow = 1, ScoreMinCut = 1, ScorePow = 1, ScoreSpeedConst = 1, "
        "ScoreSpeedMult = 1, AlphaPow = 1, GlowStartTime = 0.2, GlowTime = 1, GlowMax = 1, "
        "ShineStartTime = 0.3, ShineTime = 1, PickupFX = 'PickupMove', ParticleFX = "
        "'ParticleMove', PickupName = 'Pickup.Star', ParticleName = 'Pickup.Trail', FlySpeed = "
        "1200, FlyExtraTime = 0.1, FlyPowIn = 2, FlyPowOut = 3, FlyOffset = 0, FlyDelay = 0, "
        "PreferLarger = 0, pickups = {{id = 'Generic', callback = 'Answer', result = {fly_delay "
        "= 0.15}}}}\n";
    // Registered under the module's name before the pickups are initialized, as that is when the
    // name is looked up.
    context.scriptRegistry()->put("game.config.pickups", "@game.config.pickups",
                                  {module.begin(), module.end()});
    harness.resources().pickupsRegular.initialize(
        context, harness.resources(), harness.resources().gameConstants, "game.config.pickups");
    auto layer = kestrel::DisplayObject::Make<PickupController>(harness.resources());
    kestrel::DisplayObjectRef root = kestrel::DisplayObject::Make();
    ScoreTarget target;
    // The layer and the target hang under the same root, so the target's place at 600 is a plain
    // distance between the two.
    root->appendChild(layer.get());
    root->appendChild(target.node.get());
    layer->initialize(false);
    target.node->transform().setPosition(600, 0);
    PickupInstance::Request request;
    request.id = "Generic";
    PickupInstance* flight = layer->pickup(request, target);
    ASSERT_NE(flight, nullptr);
    // The cases below use this number. Checking it here tells a wrong flight time apart from a
    // wrong delay.
    ASSERT_DOUBLE_EQ(flight->totalTime(), 0.6);
    ASSERT_DOUBLE_EQ(flight->flyDelay(), 0.15);

    // Made without an engine and held by a reference of the test while the field reports on it.
    GoalTask* task = GoalTask::Make(nullptr, 10, 0, false);
    task->addRef();
    TaskSpy spy;
    struct Case {
        const char* name;
        bool observed;
        bool pickupBefore;  // a pickup made before the score began
        bool pickupDuring;
        double delay;
    };
    // The delay is the flight's total time, 0.6 s, without its fly delay. With no pickup during
    // the score it is 0.1 s.
    for (const Case& c : {Case{"without a pickup", true, false, false, 0.1},
                          Case{"after the flight", true, false, true, 0.6},
                          Case{"a pickup of an earlier score", true, true, false, 0.1},
                          Case{"a field without task panel", false, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        spy.progress.clear();
        field().setTaskObserver(c.observed ? &spy : nullptr);
        // A pickup left over from before must be forgotten when the score begins; otherwise this
        // case would give 0.6 instead of 0.1.
        if (c.pickupBefore)
            field().handlers().pickups().recent_pickup = flight;
        field().onTaskScoreBegin(task, nullptr, &GoalEventType::ChipDestroy);
        if (c.pickupDuring)
            field().handlers().pickups().recent_pickup = flight;
        field().onTaskScoreEnd(task, nullptr, &GoalEventType::ChipDestroy);
        // Forgotten again at the end, even when nobody observes the tasks, so it cannot delay the
        // next score.
        EXPECT_EQ(field().handlers().pickups().recent_pickup, nullptr);
        if (!c.observed) {
            EXPECT_TRUE(spy.progress.empty());
            continue;
        }
        ASSERT_EQ(spy.progress.size(), 1u);
        EXPECT_EQ(spy.progress[0].first, task);
        EXPECT_NEAR(spy.progress[0].second, c.delay, 1e-12);
    }
    // The spy is local to the test while the field lives on until TearDown, so it is taken out
    // first.
    field().setTaskObserver(nullptr);
    task->removeRef();
    layer->dispose();
}

TEST_F(GameFieldTasksTest, AScoredFossilEndsWithFossilScoredAndLeavesTheMapping) {
    Fossil* fossil = Fossil::Make(FossilType::Fossil_2x1, 1, 1, *FossilRotation::All[0]);
    // Creates the fossil's object; without it the reports would have nothing to show.
    ASSERT_NE(field().cells().projectFossil(*fossil), nullptr);
    FieldObject* object = field().cells().getObjectMapping(*fossil);
    ASSERT_NE(object, nullptr);
    takeEffects();
    field().onBeginFossilExtraction(fossil);
    // The begin report opens the extraction's event context, and the end report must close it
    // again, which is checked below.
    EXPECT_EQ(field().eventContext.current(), EventContext::FOSSIL_EXTRACT);
    field().onFossilCollected(fossil);
    // The engine hands the fossil on as the score's source, as its goal events do.
    field().onScoreChanged(reinterpret_cast<const EngineObject*>(fossil), nullptr,
                           &GoalEventType::FossilInstanceCollected, 1);
    EXPECT_EQ(takeEffects(), (Lines{"FossilCollected()", "FossilScored()"}));
    field().onEndFossilExtraction(fossil);
    // The end report removes the mapping, not the object: it can no longer be found by its fossil
    // but stays on the field until its effect is over.
    EXPECT_EQ(field().cells().getObjectMapping(*fossil), nullptr);
    EXPECT_EQ(field().eventContext.all() & EventContext::FOSSIL_EXTRACT, 0);
    EXPECT_TRUE(field().hasObject(*object)) << "shown until its last effect ends";
    // Once removed the object goes back to its pool, so only the count is read after that.
    const size_t shown = field().objectCount();
    updateFor(0.3);
    EXPECT_EQ(field().objectCount(), shown - 1);
    // Only after its object has left the field.
    fossil->dispose();
}

TEST_F(GameFieldTasksTest, TwoHintArrowsLeaveOneAtTheLastZonesCentre) {
    SequenceRandom random(SequenceRandom::Golden(64));
    const size_t before = field().objectCount();
    EngineZone* first = EngineZone::Make(0, 0, 1, 1);
    EngineZone* second = EngineZone::Make(2, 1, 4, 1);
    // The zones are made by the test, which holds a reference to each until the field has finished
    // with them.
    first->addRef();
    second->addRef();
    field().onShowHintArrow(first, 90);
    SpriteFieldObject* shown = field().handlers().guidance().hintArrow;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(takeEffects(), (Lines{"HintArrowAppear()"}));
    field().onShowHintArrow(second, 135);
    SpriteFieldObject* arrow = field().handlers().guidance().hintArrow;
    ASSERT_NE(arrow, nullptr);
    // Both arrows exist at this moment, the old one fading and the new one appearing, so different
    // addresses really mean different objects.
    ASSERT_NE(arrow, shown);
    EXPECT_EQ(takeEffects(), (Lines{"HintArrowDisappear()", "HintArrowAppear()"}));
    // The zone runs from column 2 to 4 in row 1. Its centre is column 3, row 1, which gives x =
    // 342 and y = 114.
    EXPECT_DOUBLE_EQ(arrow->containerTransform()->x.base(), 3 * 114.0);
    EXPECT_DOUBLE_EQ(arrow->containerTransform()->y.base(), 1 * 114.0);
    // The report gives degrees and the display object turns in radians: 135 degrees are 0.75 pi.
    EXPECT_NEAR(arrow->displayObject()->transform().rotation(), 0.75 * std::numbers::pi, 1e-12);
    updateFor(0.3);
    EXPECT_EQ(field().objectCount(), before + 1) << "the first arrow faded out";
    // A zone of none only takes the arrow away.
    field().onShowHintArrow(nullptr, 0);
    EXPECT_EQ(field().handlers().guidance().hintArrow, nullptr);
    updateFor(0.3);
    EXPECT_EQ(field().objectCount(), before);
    // The opponent's field shows none.
    field().setInteractive(false);
    // The same zone that showed an arrow above shows none now, so the interactive flag makes the
    // difference.
    field().onShowHintArrow(first, 0);
    EXPECT_EQ(field().handlers().guidance().hintArrow, nullptr);
    first->removeRef();
    second->removeRef();
}

TEST_F(GameFieldTasksTest, AModalBubbleSwallowsTouchesUntilItHasClosed) {
    HighlightSpy overlay;
    field().setOverlay(&overlay);
    // Closing one bubble and opening the next take 0.4 s together, so the 0.5 s waits below cover
    // both.
    harness.resources().gameConstants.SpeechAppearTime = 0.2;
    harness.resources().gameConstants.SpeechDisappearTime = 0.2;
    // The field's frames and the overlay's, where the bubbles fade.
    const auto frames = [&](double seconds) {
        // Both are needed: the field's update moves the speech queue on, and the overlay's update
        // runs the fades.
        for (double t = 0; t < seconds; t += 0.05) {
            field().update(0.05);
            kestrel::DisplayObjectUpdateList::Update(&overlay.primaryFieldObject(), 0.05);
        }
    };
    // Gives the visible bubble's text, or a fixed word when there is none, so that a check never
    // reads a null object.
    const auto shown = [&] {
        const SpeechObject* object = field().speech.shown();
        return object ? object->text() : std::string("(none)");
    };
    SpeechInfo* modal = SpeechInfo::Make("Listen", nullptr);
    SpeechInfo* light = SpeechInfo::Make("Psst", nullptr);
    EXPECT_TRUE(field().onTouched()) << "no bubble";
    field().onSpeech(&SpeechType::Light, light);
    EXPECT_TRUE(field().onTouched()) << "a light bubble lets the touch through";
    frames(0.5);
    field().onSpeech(&SpeechType::Modal, modal);
    // Blocking starts when the modal speech is queued, not when its bubble appears.
    ASSERT_TRUE(field().speech.isBlocking());
    EXPECT_EQ(shown(), "Psst") << "the modal bubble waits for the light one";
    EXPECT_FALSE(field().onTouched()) << "the touch dismisses the light bubble, not the board";
    frames(0.5);
    EXPECT_EQ(shown(), "Listen");
    // The bubble stays until it is touched, and that touch is swallowed too.
    frames(5);
    EXPECT_TRUE(field().speech.isBlocking());
    // The first touch starts the closing and the second finds it under way; neither reaches the
    // board.
    EXPECT_FALSE(field().onTouched());
    EXPECT_FALSE(field().onTouched()) << "still closing";
    frames(0.5);
    EXPECT_FALSE(field().speech.isBlocking());
    EXPECT_TRUE(field().onTouched());
    // A sticky speech shows while no other bubble does, and its clearing takes it away.
    field().onSpeech(&SpeechType::Sticky, light);
    EXPECT_EQ(shown(), "Psst");
    EXPECT_TRUE(field().speech.shownIsSticky());
    // A sticky speech without an info is the order to clear it.
    field().onSpeech(&SpeechType::Sticky, nullptr);
    frames(0.5);
    EXPECT_EQ(shown(), "(none)");
    // The opponent's field ignores them.
    field().setInteractive(false);
    field().onSpeech(&SpeechType::Modal, modal);
    // Nothing was queued, so a touch reaches the board at once.
    EXPECT_FALSE(field().speech.isBlocking());
    EXPECT_TRUE(field().onTouched());
    // The player's field without an overlay drops them: they would hold the engine for ever.
    field().setInteractive(true);
    // Also detaches the local overlay before it goes out of scope.
    field().setOverlay(nullptr);
    testing_support::LogCapture log;
    field().onSpeech(&SpeechType::Modal, modal);
    EXPECT_FALSE(field().speech.isBlocking());
    EXPECT_EQ(field().speech.queued(), 0u);
    // Exactly one warning: the dropped speech is reported, not lost in silence.
    ASSERT_EQ(log.at("warning").size(), 1u);
    EXPECT_EQ(log.at("warning")[0].text,
              "a speech is dropped: the field has no overlay or view to show it in");
    modal->dispose();
    light->dispose();
}

// Every report of the engine goes through `hear`; the first one heard while armed runs `fire`
// from inside the engine's step, where the engine checks its hold.
class FireOnFirstReport : public IMatch3EngineListener {
public:
// Turns one listener slot into an override that swallows its arguments and calls hear().
#define TASKS_TEST_HEAR(slot, name, role, partner, params, args) \
    void name params override {                                  \
        ignore args;                                             \
        hear();                                                  \
    }
    // Expands to one override per slot of the listener interface, so a report added to the list is
    // heard without a change here.
    MATCH3_LISTENER_SLOTS(TASKS_TEST_HEAR)
#undef TASKS_TEST_HEAR

    std::function<void()> fire;

private:
    // Takes any number of arguments by reference and does nothing, which keeps the compiler from
    // warning about unused parameters.
    template <class... T>
    static void ignore(const T&...) {}
    void hear() {
        // The action is taken out before it runs, so a report that it causes itself does not start
        // it again. The empty function also tells the test that it has run.
        if (auto run = std::exchange(fire, nullptr))
            run();
    }
};

constexpr const char* Demo = GEMVALE_TEST_DATA "/../../data/levels/demo.match3";

// Uses a real level rather than the fixture's board, because the engine's hold shows only in the
// result of a simulated step.
TEST(GameFieldGuidanceTest, SpeechAndHighlightsHoldTheEngineOnlyOnThePlayersField) {
    FieldHarness harness;
    harness.start();
    HighlightSpy overlay;
    SpeechInfo* info = SpeechInfo::Make("Hello", nullptr);
    FieldRegion region;
    struct Case {
        const char* name;
        std::function<void(GameField&)> report;
        bool interactive;
        bool held;
        Lines highlights;
    };
    // The reports are kept as functions of the field, because each case loads a new game and the
    // call happens later, in the middle of a step.
    const auto modal = [&](GameField& f) { f.onSpeech(&SpeechType::Modal, info); };
    const auto light = [&](GameField& f) { f.onSpeech(&SpeechType::Light, info); };
    const auto sticky = [&](GameField& f) { f.onSpeech(&SpeechType::Sticky, info); };
    const auto unstick = [&](GameField& f) { f.onSpeech(&SpeechType::Sticky, nullptr); };
    const auto on = [&](GameField& f) { f.onHighlight(true, &region); };
    const auto off = [&](GameField& f) { f.onHighlight(false, nullptr); };
    const auto arrow = [&](GameField& f) { f.onShowHintArrow(nullptr, 0); };
    for (const Case& c :
         {Case{"modal", modal, true, true, {}}, Case{"light", light, true, true, {}},
          Case{"sticky", sticky, true, true, {}}, Case{"sticky cleared", unstick, true, true, {}},
          Case{"highlight", on, true, true, {"1000 on region"}},
          Case{"highlight off", off, true, true, {"1000 off none"}},
          Case{"no hint arrow", arrow, true, false, {}},
          Case{"modal, opponent", modal, false, false, {}},
          Case{"highlight, opponent", on, false, false, {}}}) {
        SCOPED_TRACE(c.name);
        // New for each case and passed to the game as its listener, with nothing armed yet, so the
        // reports up to the move pass by without effect.
        FireOnFirstReport recorder;
        harness.loadGame(Demo, 1, FieldHarness::ConstantsFile, &recorder);
        GameField& f = harness.field();
        f.setInteractive(c.interactive);
        f.setOverlay(&overlay);
        // A move can only be given once the field is ready for it.
        ASSERT_TRUE(harness.stepUntil([&] { return f.state() == GameField::StateReadyForMove; }));
        ASSERT_TRUE(harness.submitBestMove());
        // Drops the highlights told while the level was starting, so the check sees the one made
        // by the case.
        overlay.told.clear();
        Match3Engine& e = harness.engine();
        // Armed only after the move, so the first report of the coming step sets it off.
        recorder.fire = [&] { c.report(f); };
        // Asks for up to 100000 ticks, 10 s. A held engine stops before that and says so in its
        // result, which is what the check compares with the case.
        const int32_t result = e.simulate(e.timestamp() + 100000);
        EXPECT_FALSE(recorder.fire) << "the step made a report";
        EXPECT_EQ(result == Match3Engine::SimulationYieldEarlier, c.held) << result;
        EXPECT_EQ(overlay.told, c.highlights);
        // Detached before the next game is loaded, and in the last round before the overlay is
        // destroyed, which happens ahead of the harness.
        f.setOverlay(nullptr);
    }
    info->dispose();
}

}  // namespace
}  // namespace match3
