// What a field shows for the work of bonus chips, on an ASCII board whose columns 0 to 4 are
// loaded: the named effects as a recording effects module notes them, the quest events, the
// blasts applied (by the tunables' pattern slot and origin), the effect objects drawn, the
// nukes and singularity holders kept, and the line arrows' trigger map.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lua/LuaState.h"
#include "match3/debug/CrashHandler.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/chip/alt/AltBombChip.h"
#include "match3/engine/field/chip/alt/AltLineChip.h"
#include "match3/engine/field/chip/alt/AltMineChip.h"
#include "match3/engine/field/chip/alt/AltOmniChip.h"
#include "match3/engine/observer/ActivationEvent.h"
#include "match3/engine/observer/ChipEvent.h"
#include "match3/engine/support/AsciiBoard.h"
#include "match3/engine/trigger/ArrowTrigger.h"
#include "match3/engine/trigger/SingularityActionInstance.h"
#include "match3/engine/trigger/SingularityTrigger.h"
#include "match3/game/EventContext.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/RecordingEffectsModule.h"
#include "match3/game/field/cell/CellStreaming.h"
#include "match3/game/field/chip/ChipFactory.h"
#include "match3/game/field/chip/ChipObject.h"
#include "match3/game/field/effect/EffectObject.h"
#include "match3/game/field/effect/ExplosionReports.h"
#include "match3/game/field/effect/LineArrow.h"
#include "match3/game/field/effect/NukeEffect.h"
#include "match3/game/field/effect/SingularityEffect.h"
#include "match3/game/field/object/SingularityObject.h"
#include "match3/game/field/report/FieldReportHandlers.h"
#include "match3/game/field/view/SortLayer.h"
#include "match3/level/Direction.h"
#include "match3/level/Side.h"
#include "support/FieldHarness.h"
#include "support/ResourceBundleWriter.h"

namespace match3 {
namespace {

using testing::AsciiBoard;
using testsupport::FieldHarness;
using Lines = std::vector<std::string>;
using Slot = std::shared_ptr<const BlastPattern> GameConstants::*;

// Each id notes "<id>(<numbers, texts and flags>)" in the global list `calls` and lasts 0.1 s.
std::string RecordingEffects() {
    // The strings the tests expect are built from these names, so an effect that a test is to see
    // must be in this list under the same spelling.
    const char* ids[] = {"OmniOmniExplode",
                         "TintOmniExplode",
                         "OmniExplode",
                         "TintExplode",
                         "AltOmniOmniExplode",
                         "ExplosionHitsCell",
                         "OmniOmniWindup",
                         "OmniOmniWindupEnd",
                         "OmniOmniSelfDestroy",
                         "TintOmniWindup",
                         "TintOmniWindupEnd",
                         "TintOmniSelfDestroy",
                         "BombExplodeFirst",
                         "BombExplodeSecond",
                         "BombMineExplodeFirst",
                         "BombMineExplodeSecond",
                         "BombBombExplodeFirst",
                         "BombBombExplodeSecond",
                         "MineExplode",
                         "MineMineExplode",
                         "LineExplode",
                         "LineMineExplode",
                         "LineLineExplode",
                         "BombLineExplode",
                         "SuperchipOmniExplode",
                         "SuperchipBombExplode",
                         "AltSuperOmniExplode",
                         "ArrowHitsCell",
                         "ArrowDisarm",
                         "TintShotTo",
                         "OmniPreDestroy",
                         "TintPreDestroy",
                         "OmniDie",
                         "OmniDestroy",
                         "TintDie",
                         "TintDestroy",
                         "NukeWindup",
                         "NukeExplosion",
                         "NukeEnd",
                         "OmniEffectStart",
                         "OmniEffectLink",
                         "OmniEffectFinish",
                         "TintEffectStart",
                         "TintEffectLink",
                         "TintEffectFinish",
                         "ActivateMine",
                         "ActivateLine",
                         "ActivateBombFirst",
                         "ActivateBombSecond",
                         "ActivateOmni",
                         "ActivateTint",
                         "ActivateGeneric",
                         "ActivateRegularWithOmni",
                         "ChipBubbleExplode",
                         "AltMineExplodeCell",
                         "AltMineExplode",
                         "AltLineExplodeCell",
                         "AltLineExplode",
                         "AltBombExplodeCell",
                         "AltBombExplode",
                         "AltOmniExplode"};
    // The 0.1 is the length of each effect in seconds. Tests step the field by 0.2 to get past the
    // end of an effect, and by 0 when everything must stay as it is.
    return testsupport::RecordingEffectsModule(
        std::vector<std::string>(std::begin(ids), std::end(ids)), {true, true, 0.1});
}

// Builds the harness content: a bundle whose one symbol is an empty compound, and the recording
// effects module as the script.
FieldHarness::OwnContent Content() {
    kestrel::testing::ResourceBundleWriter writer;
    writer.symbol("GameField.MissingObject", writer.compound({}));
    return {writer.content(), RecordingEffects(), ""};
}

// Each test calls the field's observer callbacks itself instead of playing moves, then reads what
// the field recorded. The engine board only supplies cells and chips for those calls. The take
// methods hand over what was noted since their last call, so a test calls them between steps to
// keep one step's notes out of the next.
class GameFieldExplosionsTest : public ::testing::Test {
protected:
    // The harness has to start first, and the field gets its engine before any cell is loaded.
    // Blast recording is switched on ahead of the first event, since takeBlasts reads only what
    // was recorded.
    void SetUp() override {
        harness.start();
        // The crash reports are shared by the whole process. Clearing them here lets a test that
        // ends by checking for no reports answer for itself alone.
        CrashHandler::clear();
        // The field only borrows the engine, which belongs to the board. TearDown takes the
        // pointer back.
        field().engine = &board->engine;
        field().reset();
        field().setInteractive(true);
        field().handlers().explosions().recordBlasts(true);
        loadBoard();
    }
    // Ends the field's objects while the engine and its chips still exist, then cuts the link
    // between them.
    void TearDown() override {
        field().reset();
        for (Chip* chip : loose)
            chip->dispose();
        // Members are destroyed in reverse order of declaration, so the board goes before the
        // harness. Without this the field would outlive the engine it points to.
        field().engine = nullptr;
        CrashHandler::clear();
    }
    // Shows 4 rows of 5 cells, 20 of the board's 24. It is separate from SetUp because a test that
    // resets the field must load the cells again before chips have objects.
    void loadBoard() {
        for (int32_t r = 0; r < 4; ++r)
            for (int32_t c = 0; c < 5; ++c)
                field().cells().loadCell(r, c);
        // A step of zero seconds lets the field settle the loaded cells without using up the time
        // of any effect.
        field().update(0);
        // Whatever loading noted is thrown away, so that a test starts with empty records.
        takeEffects();
        harness.takeCalls();
    }

    GameField& field() { return harness.field(); }
    EngineCell& cell(int32_t row, int32_t column) { return *board->cell(row, column); }
    // The cell must hold a chip, since the pointer is followed unchecked.
    Chip& chipAt(int32_t row, int32_t column) { return *cell(row, column).currentChip; }
    // Gives null for a chip that is not shown, such as one in column 5 or one passed to hide.
    // Tests that follow the pointer directly rely on the chip being in a loaded column.
    ChipObject* objectOf(const Chip& chip) { return field().cells().getObjectMapping(chip); }
    // Takes away only what the field shows for the chip. The engine chip stays in its cell, and
    // events can still be sent for it, which is how a test gets a chip without an object.
    void hide(Chip& chip) {
        if (ChipObject* object = field().cells().removeChipEntity(chip))
            object->allowRemove();
        // The zero step lets the field drop the released object now, so that later object counts
        // do not include it.
        field().update(0);
    }
    // Puts the chip in the cell in place of the one there, shown when the cell is.
    template <class T>
    T& place(int32_t row, int32_t column, T* chip) {
        // The new chip was made by the caller before this body runs, so it cannot be given the
        // address of the old chip disposed below. The result keeps the concrete type, which lets
        // callers meld or activate the chip straight away.
        EngineCell& at = cell(row, column);
        if (Chip* old = at.currentChip) {
            // The order matters: the object is found through the chip, so it goes first, then the
            // chip leaves its cell, and only then is it disposed of. Disposing earlier would leave
            // the field or the cell with a pointer to a pooled chip.
            hide(*old);
            at.extractChip(board->field);
            old->dispose();
        }
        at.putChip(board->field, chip);
        // A cell in column 5 has no cell object, so there the chip exists in the engine alone and
        // nothing is drawn for it.
        if (field().cells().getCellMapping(at))
            field().cells().appearChip(&at, *chip);
        return *chip;
    }
    // A chip's event, begun and ended.
    void trigger(Chip& chip, const ChipEvent& event) {
        // Begin and end come as a pair: the begin opens an event context that stays current until
        // the end. Events are passed by address, as the field tells them apart by identity.
        field().onChipTriggersEventBegin(&chip, &event);
        field().onChipTriggersEventEnd();
    }
    Lines takeEffects() { return harness.takeRecordedEffects(); }
    // The blasts since the last call as "<slot>@row,column".
    Lines takeBlasts() {
        // This must be a reference. Blasts are matched by the address of the slot in the field's
        // own constants, and a copy would have other addresses.
        const GameConstants& c = field().constants;
        // Comparing slots and not the patterns they hold keeps two names apart even if both slots
        // share one pattern.
        const std::pair<const std::shared_ptr<const BlastPattern>*, const char*> names[] = {
            {&c.BlastBomb, "Bomb"},
            {&c.BlastBombBomb, "BombBomb"},
            {&c.BlastSuperchipBomb, "SuperchipBomb"},
            {&c.BlastLineHor, "LineHor"},
            {&c.BlastLineVer, "LineVer"},
            {&c.BlastLineLine, "LineLine"},
            {&c.BlastLineBomb, "LineBomb"},
            {&c.BlastOmni, "Omni"},
            {&c.BlastTint, "Tint"},
            {&c.BlastOmniDoubleHor, "OmniDoubleHor"},
            {&c.BlastOmniDoubleVer, "OmniDoubleVer"},
            {&c.BlastTintDoubleHor, "TintDoubleHor"},
            {&c.BlastTintDoubleVer, "TintDoubleVer"}};
        Lines out;
        for (const ExplosionReports::AppliedBlast& blast :
             field().handlers().explosions().takeBlasts()) {
            // A blast from a slot missing in the table comes out as "?@1,1", which fails the
            // comparison visibly instead of being dropped.
            std::string name = "?";
            for (const auto& [slot, text] : names)
                if (slot == blast.pattern)
                    name = text;
            out.push_back(name + "@" + std::to_string(blast.row) + "," +
                          std::to_string(blast.column));
        }
        return out;
    }
    // The quest events since the last call that are "use_bonus".
    size_t usedBonuses() {
        // Taking the calls empties the record, so the other quest events noted up to here are lost
        // as well. A test that wants to see them has to read harness.takeCalls() itself.
        size_t n = 0;
        for (const std::string& call : harness.takeCalls())
            n += call.rfind("quest_raise(use_bonus,", 0) == 0;
        return n;
    }
    // The views keep the order in which the frame draws them, and the line test depends on it to
    // find the newest effects at the end.
    std::vector<FieldHarness::DrawnView> drawnAt(int32_t layer) {
        field().update(0);
        std::vector<FieldHarness::DrawnView> views;
        for (const FieldHarness::DrawnView& view : harness.frame())
            if (view.layer == layer)
                views.push_back(view);
        return views;
    }

    FieldHarness harness{Content()};
    // Column 5 stays unloaded.
    std::unique_ptr<AsciiBoard> board = std::make_unique<AsciiBoard>(R"(
        a b c d e f
        b c d e f a
        c d e f a b
        d e f a b c
    )");
    std::vector<Chip*> loose;
};

// Chip events.

TEST_F(GameFieldExplosionsTest, EachChipEventRunsItsEffectOnTheChipOrItsCell) {
    // The dying flag says whether the event leaves a dead effect on the chip's object, and
    // useBonus how many "use_bonus" quest events it raises.
    struct Case {
        const ChipEvent* event;
        Lines effects;
        bool dying;
        size_t useBonus;
    };
    // Having an effect and dying are separate: PreOmniExplosion plays one on the chip yet leaves
    // no dead effect, and LineExplosion plays the cell's. OmniExplosion and TintExplosion show
    // nothing and only raise the quest event. The last three do neither.
    const Case cases[] = {
        {&ChipEvent::PreOmniOmniExplosion, {"OmniOmniExplode()"}, true, 0},
        {&ChipEvent::PreTintOmniExplosion, {"TintOmniExplode()"}, true, 0},
        {&ChipEvent::PreOmniExplosion, {"OmniExplode()"}, false, 0},
        {&ChipEvent::PreTintExplosion, {"TintExplode()"}, true, 0},
        {&ChipEvent::PreAltOmniOmniExplosion, {"AltOmniOmniExplode()"}, true, 0},
        {&ChipEvent::LineExplosion, {"ExplosionHitsCell()"}, false, 0},
        {&ChipEvent::OmniExplosion, {}, false, 1},
        {&ChipEvent::TintExplosion, {}, false, 1},
        {&ChipEvent::BombExplosion, {}, false, 0},
        {&ChipEvent::MineExplosion, {}, false, 0},
        {&ChipEvent::SuperChipOmniExplosion, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event->toString());
        // A new chip for each case, because a dead effect left by the case before would spoil the
        // dying check.
        Chip& chip = place(1, 1, NormalChip::Make(board->field));
        // Begin and end are written out here, not sent through trigger, so that the state can be
        // read while the event is open.
        field().onChipTriggersEventBegin(&chip, c.event);
        EXPECT_EQ(field().eventContext.current(), EventContext::CHIP_EVENT);
        EXPECT_EQ(field().chipEvents.event(), c.event);
        EXPECT_EQ(field().chipEvents.target(), &chip);
        field().onChipTriggersEventEnd();
        // With no other event open, the context falls back to 0.
        EXPECT_EQ(field().eventContext.current(), 0);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(objectOf(chip)->deadFX() != nullptr, c.dying);
        EXPECT_EQ(usedBonuses(), c.useBonus);
        EXPECT_TRUE(takeBlasts().empty());
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

TEST_F(GameFieldExplosionsTest, NestedChipEventsRestoreTheOuterEventAndChip) {
    Chip& outer = chipAt(1, 1);
    Chip& inner = chipAt(1, 2);
    field().onChipTriggersEventBegin(&outer, &ChipEvent::BombExplosion);
    field().onChipTriggersEventBegin(&inner, &ChipEvent::LineDecay);
    EXPECT_EQ(field().chipEvents.target(), &inner);
    // The end call names no event. It closes the innermost one, which is why the field has to keep
    // the outer event and chip to return to.
    field().onChipTriggersEventEnd();
    EXPECT_EQ(field().chipEvents.event(), &ChipEvent::BombExplosion);
    EXPECT_EQ(field().chipEvents.target(), &outer);
    // The inner end must not clear the context, as the outer chip event is still running.
    EXPECT_EQ(field().eventContext.current(), EventContext::CHIP_EVENT);
    field().onChipTriggersEventEnd();
    EXPECT_EQ(field().chipEvents.event(), nullptr);
    EXPECT_EQ(field().chipEvents.target(), nullptr);
}

// Bombs, mines and lines: only a plain bonus's first explosion counts as a bonus used.
TEST_F(GameFieldExplosionsTest, ExplosionsRaiseUseBonusOnlyForAPlainBonusFirstExplosion) {
    Field& f = board->field;
    // The chip comes from a function, called when its case is reached, since nearly all cases use
    // the same cell and placing one chip disposes of the one before. Chips built along with the
    // table would be gone by the time they were needed.
    struct Case {
        const char* name;
        std::function<Chip&()> make;
        const ChipEvent* event;
        size_t useBonus;
        Lines effects;
        Lines blasts;
    };
    // The flag sets the first explosion apart from the second: an activated bomb reports First,
    // one that was never activated Second. The returned function is called after this one has
    // ended, so it holds copies of meld and activated and not references to them.
    const auto bomb = [&](std::function<void(BombChip&)> meld, bool activated) {
        return [this, &f, meld, activated]() -> Chip& {
            BombChip& chip = place(1, 1, BombChip::Make(f));
            // A null meld makes an empty std::function, which throws when called, hence the check.
            if (meld)
                meld(chip);
            if (activated)
                chip.activate(f, 0, 0, 0);
            return chip;
        };
    };
    const auto line = [&](const Direction& direction, std::function<void(LineChip&)> meld) {
        // Capturing direction by reference is sound, because it refers to the shared Direction
        // object named in the table and not to a local of this call.
        return [this, &f, &direction, meld]() -> Chip& {
            LineChip& chip = place(1, 1, LineChip::Make(f, direction));
            if (meld)
                meld(chip);
            return chip;
        };
    };
    // Partners go in the cell to the right of the chip. They are placed only when the meld runs,
    // after the chip itself is in position.
    const auto partnerBomb = [&]() -> BombChip& { return place(1, 2, BombChip::Make(f)); };
    const auto partnerMine = [&]() -> MineChip& { return place(1, 2, MineChip::Make(f)); };
    const auto partnerLine = [&]() -> LineChip& {
        return place(1, 2, LineChip::Make(f, Direction::Horizontal));
    };
    // Melding with a mine changes the effect but not the blast: a winged bomb still uses the Bomb
    // slot and a winged line LineVer. Melding with a bomb or a line switches to another slot, and
    // a mine applies no blast at all. The flag in the line effects is true for horizontal. Cross
    // and large lines note none.
    const Case cases[] = {
        {"bomb, first",
         bomb(nullptr, true),
         &ChipEvent::PreBombExplosion,
         1,
         {"BombExplodeFirst()"},
         {"Bomb@1,1"}},
        {"bomb, second",
         bomb(nullptr, false),
         &ChipEvent::PreBombExplosion,
         0,
         {"BombExplodeSecond()"},
         {"Bomb@1,1"}},
        {"winged bomb, first",
         bomb([&](BombChip& b) { b.meldWithMine(partnerMine()); }, true),
         &ChipEvent::PreBombExplosion,
         0,
         {"BombMineExplodeFirst()"},
         {"Bomb@1,1"}},
        {"super bomb, first",
         bomb([&](BombChip& b) { b.meldWithBomb(partnerBomb()); }, true),
         &ChipEvent::PreBombExplosion,
         0,
         {"BombBombExplodeFirst()"},
         {"BombBomb@1,1"}},
        {"super bomb, second",
         bomb([&](BombChip& b) { b.meldWithBomb(partnerBomb()); }, false),
         &ChipEvent::PreBombExplosion,
         0,
         {"BombBombExplodeSecond()"},
         {"BombBomb@1,1"}},
        {"mine",
         [&]() -> Chip& { return place(1, 1, MineChip::Make(f)); },
         &ChipEvent::PreMineExplosion,
         1,
         {"MineExplode()"},
         {}},
        {"supermine",
         [&]() -> Chip& {
             MineChip& mine = place(1, 1, MineChip::Make(f));
             mine.meldWithMine(partnerMine());
             return mine;
         },
         &ChipEvent::PreMineExplosion,
         0,
         {"MineMineExplode()"},
         {}},
        {"horizontal line",
         line(Direction::Horizontal, nullptr),
         &ChipEvent::PreLineExplosion,
         1,
         {"LineExplode(true)"},
         {"LineHor@1,1"}},
        {"vertical line",
         line(Direction::Vertical, nullptr),
         &ChipEvent::PreLineExplosion,
         1,
         {"LineExplode(false)"},
         {"LineVer@1,1"}},
        {"winged line",
         line(Direction::Vertical, [&](LineChip& l) { l.meldWithMine(partnerMine()); }),
         &ChipEvent::PreLineExplosion,
         0,
         {"LineMineExplode(false)"},
         {"LineVer@1,1"}},
        {"cross line",
         line(Direction::Horizontal, [&](LineChip& l) { l.meldWithLine(partnerLine()); }),
         &ChipEvent::PreLineExplosion,
         0,
         {"LineLineExplode()"},
         {"LineLine@1,1"}},
        {"large line",
         line(Direction::Horizontal, [&](LineChip& l) { l.meldWithBomb(partnerBomb()); }),
         &ChipEvent::PreLineExplosion,
         0,
         {"BombLineExplode()"},
         {"LineBomb@1,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chip& chip = c.make();
        // Drops any quest events from placing, melding and activating, so that the count below
        // belongs to the explosion alone.
        harness.takeCalls();
        trigger(chip, *c.event);
        EXPECT_EQ(usedBonuses(), c.useBonus);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_NE(objectOf(chip)->deadFX(), nullptr);
        EXPECT_EQ(takeBlasts(), c.blasts);
        // Runs the 0.1 s effects to their end before the next case replaces the chip.
        field().update(0.2);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// A line fires its effect along its direction; a cross or large line a second one across it.
TEST_F(GameFieldExplosionsTest, LineEffectsTurnWithTheLineAndCrossLinesFireTwoAtRightAngles) {
    Field& f = board->field;
    // The order of the angles counts: the effect along the line is expected first and the one
    // across it second, so a vertical cross gives 90 and then 0.
    struct Case {
        const char* name;
        const Direction* direction;
        int meld;                    // 0 none, 1 line, 2 bomb
        std::vector<double> angles;  // of the effects fired, in degrees
    };
    const Case cases[] = {
        {"horizontal", &Direction::Horizontal, 0, {0}},
        {"vertical", &Direction::Vertical, 0, {90}},
        {"cross, horizontal", &Direction::Horizontal, 1, {0, 90}},
        {"cross, vertical", &Direction::Vertical, 1, {90, 0}},
        {"large, horizontal", &Direction::Horizontal, 2, {0, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineChip& chip = place(2, 2, LineChip::Make(f, *c.direction));
        if (c.meld == 1)
            chip.meldWithLine(place(2, 3, LineChip::Make(f, Direction::Horizontal)));
        else if (c.meld == 2)
            chip.meldWithBomb(place(2, 3, BombChip::Make(f)));
        // Counted after the chips are placed, so the difference is what the explosion adds. The
        // count is taken anew in each case, so effects left from an earlier one do no harm.
        const size_t before = drawnAt(SortLayer::Effect).size();
        trigger(chip, ChipEvent::PreLineExplosion);
        const auto views = drawnAt(SortLayer::Effect);
        ASSERT_EQ(views.size(), before + c.angles.size());
        for (size_t i = 0; i < c.angles.size(); ++i) {
            // The new effects are drawn after the older ones, so they start at index before. With
            // 3 effects drawn earlier, a cross line's two are at 3 and 4.
            const double* m = views[before + i].matrix;
            // Degrees to radians, with the arc cosine of -1 as pi: 90 becomes about 1.5708.
            const double angle = c.angles[i] * std::acos(-1.0) / 180;
            // An angle of 0 expects 1 and 0 in these two entries, an angle of 90 expects 0 and 1.
            // The tolerance is needed because the computed cosine of 90 degrees is a tiny number
            // and not exactly 0.
            EXPECT_NEAR(m[0], std::cos(angle), 1e-12) << i;
            EXPECT_NEAR(m[2], std::sin(angle), 1e-12) << i;
            // Entry 4 is the horizontal position. Columns are 114 apart, so column 2 stands at
            // 228.
            EXPECT_NEAR(m[4], 2 * 114.0, 1e-9) << "on the line's cell";
        }
        takeBlasts();
        field().update(0.2);
    }
}

// The alternate bonus set's explosions go to its own visuals.
TEST_F(GameFieldExplosionsTest, AlternateBonusExplosionsRunTheirCellAndChipEffectsAndBlasts) {
    Field& f = board->field;
    // The make functions return a plain Chip pointer, which lets one call to place serve all four
    // kinds.
    struct Case {
        std::function<Chip*()> make;
        const ChipEvent* event;
        Lines effects;
        bool dying;
        Lines blasts;
    };
    // Where both effects play, the cell's is noted before the chip's. The omni has only the
    // chip's, with no dead effect and no blast. The line and the bomb use the same blast slots as
    // their ordinary counterparts.
    const Case cases[] = {
        {[&] { return AltMineChip::Make(f); },
         &ChipEvent::PreAltMineExplosion,
         {"AltMineExplodeCell()", "AltMineExplode()"},
         true,
         {}},
        {[&] { return AltLineChip::Make(f, Direction::Vertical); },
         &ChipEvent::PreAltLineExplosion,
         {"AltLineExplodeCell(false)", "AltLineExplode(false)"},
         true,
         {"LineVer@2,2"}},
        {[&] { return AltBombChip::Make(f); },
         &ChipEvent::PreAltBombExplosion,
         {"AltBombExplodeCell()", "AltBombExplode()"},
         true,
         {"Bomb@2,2"}},
        {[&] { return AltOmniChip::Make(f); },
         &ChipEvent::PreAltOmniExplosion,
         {"AltOmniExplode()"},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event->toString());
        Chip& chip = place(2, 2, c.make());
        trigger(chip, *c.event);
        EXPECT_EQ(takeEffects(), c.effects);
        EXPECT_EQ(objectOf(chip)->deadFX() != nullptr, c.dying);
        EXPECT_EQ(takeBlasts(), c.blasts);
        field().update(0.2);
    }
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// Super-chip effects.

TEST_F(GameFieldExplosionsTest, ASuperChipBurstReplacesADyingEffectElseASecondObjectPlaysIt) {
    // The two passes differ only in whether the chip already has a dead effect when the burst
    // arrives.
    for (bool dying : {true, false}) {
        SCOPED_TRACE(dying);
        Chip& chip = place(1, 3, NormalChip::Make(board->field));
        ChipObject* object = objectOf(chip);
        // Puts the chip in its dying state by hand, without going through a singularity.
        if (dying)
            object->setDeadFX(object->runFX("OmniDestroy"));
        // Removes the note that the effect started above has just left.
        takeEffects();
        const size_t objects = field().objectCount();
        field().onSuperchipOmniExplodes(&cell(1, 3));
        EXPECT_EQ(takeEffects(), (Lines{"SuperchipOmniExplode()"}));
        EXPECT_EQ(objectOf(chip), object) << "the chip keeps its object";
        // A dying object plays the burst itself, so the count stays the same. A living one must
        // not be given a dead effect, so a second object carries the burst and the count rises by
        // one.
        EXPECT_EQ(field().objectCount(), objects + (dying ? 0 : 1));
        if (dying) {
            ASSERT_NE(object->deadFX(), nullptr);
            // The newest effect in the list is the burst, so equality shows that the dead effect
            // set above is no longer the one in use.
            EXPECT_EQ(object->deadFX(), object->fxes().back()) << "replaced";
        } else {
            EXPECT_EQ(object->deadFX(), nullptr);
            // Twice the length of the burst, enough for the second object to finish and leave.
            field().update(0.2);
            EXPECT_EQ(field().objectCount(), objects) << "the second one goes with its burst";
        }
    }
    // A bomb burst adds its explosion and blast on the cell.
    const size_t effects = drawnAt(SortLayer::Effect).size();
    field().onSuperchipBombExplodes(&cell(1, 3));
    EXPECT_EQ(takeEffects(), (Lines{"SuperchipBombExplode()"}));
    EXPECT_EQ(drawnAt(SortLayer::Effect).size(), effects + 1);
    EXPECT_EQ(takeBlasts(), (Lines{"SuperchipBomb@1,3"}));
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// Nukes.

TEST_F(GameFieldExplosionsTest, ANukeRunsFromItsChipsWindupToItsSelfDestroyThenLeaves) {
    Chip& chip = place(1, 1, OmniChip::Make(board->field));
    // Counted after the chip is placed, so that the nuke is the only object added from here on.
    const size_t objects = field().objectCount();
    trigger(chip, ChipEvent::OmniOmniWindup);
    NukeEffect* nuke = field().handlers().explosions().nukeOf(chip);
    ASSERT_NE(nuke, nullptr);
    EXPECT_EQ(nuke->type(), "nuke");
    EXPECT_EQ(nuke->getColor(), &Color::Colorless);
    // Column 1 at 114 per column: the nuke stands on its chip's cell.
    EXPECT_EQ(nuke->x(), 114.0);
    trigger(chip, ChipEvent::OmniOmniExplosion);
    trigger(chip, ChipEvent::OmniOmniSelfDestroy);
    EXPECT_EQ(takeEffects(),
              (Lines{"OmniOmniWindup()", "OmniOmniWindupEnd()", "OmniOmniSelfDestroy()"}));
    // The map entry goes as soon as the self-destroy event is handled, while the object is still
    // counted until its effect has played out. The two have to be checked separately.
    EXPECT_EQ(field().handlers().explosions().nukeOf(chip), nullptr);
    EXPECT_EQ(field().objectCount(), objects + 1);
    field().update(0.2);
    EXPECT_EQ(field().objectCount(), objects) << "the nuke is done";

    // Without a chip object there is no nuke, so its explosion and end find none.
    hide(chip);
    trigger(chip, ChipEvent::TintOmniWindup);
    trigger(chip, ChipEvent::TintOmniExplosion);
    trigger(chip, ChipEvent::TintOmniSelfDestroy);
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_EQ(field().handlers().explosions().nukeCount(), 0u);
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// The nuke map is keyed by engine chips, which go back to their pools: a reset that kept a
// nuke would hand it to the next chip made at that address.
TEST_F(GameFieldExplosionsTest, AResetEndsTheNukesSoThatANewChipFindsNone) {
    Chip& chip = place(1, 1, OmniChip::Make(board->field));
    trigger(chip, ChipEvent::OmniOmniWindup);
    ASSERT_EQ(field().handlers().explosions().nukeCount(), 1u);
    // The chip is not disposed of here, so its address remains valid as a key for the lookups
    // below.
    field().reset();
    EXPECT_EQ(field().handlers().explosions().nukeCount(), 0u);
    EXPECT_EQ(field().objectCount(), 0u);
    // After the reset no cell is shown. Without loading again, neither the old chip nor the new
    // one would have an object, and the wind-up below would make no nuke.
    loadBoard();
    // The next nuke takes the pooled one's place.
    Chip& other = place(2, 2, OmniChip::Make(board->field));
    trigger(other, ChipEvent::OmniOmniWindup);
    // Discards the second chip's wind-up, leaving only what the first chip's explosion notes.
    takeEffects();
    // The first chip is shown again and plays its own effect, but it must find no nuke and must
    // leave the second chip's nuke alone.
    trigger(chip, ChipEvent::OmniOmniExplosion);
    EXPECT_EQ(takeEffects(), (Lines{"OmniOmniWindupEnd()"}));
    EXPECT_EQ(field().handlers().explosions().nukeOf(chip), nullptr);
    EXPECT_NE(field().handlers().explosions().nukeOf(other), nullptr);
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// One call starts the nuke and no later event is sent to it, so it has to reach its end by time
// alone. That is why the object count, and not a list of effects, shows that it came and went.
TEST_F(GameFieldExplosionsTest, ASuperColourOmniSpawnsASupernukeThatRunsAllItsPhasesAtOnce) {
    const size_t objects = field().objectCount();
    field().onSuperchipOmniSpawnsExplosion(&cell(2, 2), nullptr);
    EXPECT_TRUE(takeEffects().empty()) << "the nuke draws by its own particles and rings";
    EXPECT_EQ(field().objectCount(), objects + 1);
    field().update(0.2);
    EXPECT_EQ(field().objectCount(), objects);
    // Column 5 is not loaded, so there is no cell object for the nuke to stand on.
    field().onSuperchipOmniSpawnsExplosion(&cell(2, 5), nullptr);
    EXPECT_TRUE(takeEffects().empty()) << "no cell object";
}

// Singularities.

TEST_F(GameFieldExplosionsTest, ASingularityHoldsItsEffectFromSpawnToDecay) {
    OmniChip& omni = place(1, 1, OmniChip::Make(board->field));
    Chip& target = chipAt(1, 2);
    // The test owns this trigger and disposes of it at the end, after the field has been told of
    // its decay.
    SingularityTrigger* singularity =
        SingularityTrigger::Make(&cell(1, 1), &omni, SingularityTrigger::TYPE_OMNI, 0);
    const size_t objects = field().objectCount();
    field().onChipSpawnsSingularity(&omni, &cell(1, 1), singularity);
    // The holder is found through the trigger's address, the same key that the decay has to clear.
    auto* holder = dynamic_cast<SingularityObject*>(field().cells().mapping().find(singularity));
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(dynamic_cast<OmniEffect*>(holder->effect()), nullptr);
    EXPECT_EQ(field().objectCount(), objects + 2) << "the holder and its effect";
    EXPECT_TRUE(takeEffects().empty()) << "the effect plays particles, no named effect";

    // Sends one action as a begin and end pair, checking the context while it is open. The action
    // is disposed of only after the end, when the field has finished with it.
    const auto act = [&](Chip* chip, int32_t type) {
        SingularityActionInstance* action =
            SingularityActionInstance::Make(singularity, chip, 0, type, 0);
        field().onSignularityActsOnChipBegin(singularity, action, chip);
        EXPECT_EQ(field().eventContext.current(), EventContext::SINGULARITY);
        field().onSingularityActsOnChipEnd();
        action->dispose();
    };
    // Five actions note four effects between them. The first three act on the neighbouring chip
    // and the last two on the omni itself, which is left with a dead effect.
    act(&target, SingularityActionInstance::ACTION_OMNI_LINK);
    act(&target, SingularityActionInstance::ACTION_TINT_LINK);
    act(&target, SingularityActionInstance::ACTION_DESTROY);
    act(&omni, SingularityActionInstance::ACTION_PRE_END);
    act(&omni, SingularityActionInstance::ACTION_END);
    EXPECT_EQ(takeEffects(),
              (Lines{"TintShotTo()", "OmniPreDestroy()", "OmniDie()", "OmniDestroy()"}));
    EXPECT_NE(objectOf(omni)->deadFX(), nullptr);
    // The whole list is compared, so this also shows that no "use_bonus" is raised here.
    EXPECT_EQ(harness.takeCalls(), (Lines{"quest_raise(omni_acts,{type=omni},1)"}));
    // One blast for the whole run, from the plain Omni slot, as this omni was never melded.
    EXPECT_EQ(takeBlasts(), (Lines{"Omni@1,1"}));

    // Fetched before the decay, because the holder leaves the map then and should not be used
    // afterwards. The effect lives on for a while, knowing that its owner has ended.
    SingularityEffect* effect = holder->effect();
    field().onSingularityDecays(singularity);
    EXPECT_EQ(field().cells().mapping().find(singularity), nullptr);
    EXPECT_TRUE(effect->ownerEnded());
    field().update(0.2);
    EXPECT_EQ(field().objectCount(), objects) << "the effect ends on its own";
    singularity->dispose();
    EXPECT_TRUE(CrashHandler::reports().empty());
}

// The doubled blast of a fused pair stands at the lower or the right cell; an omni that was not
// fused with another bonus blasts alone.
TEST_F(GameFieldExplosionsTest, AFusedOmniOrTintBlastsDoubleAtTheLowerOrRightCell) {
    Field& f = board->field;
    // The first pair is the partner's cell, the second the cell of the omni or tint itself. The
    // typed flag means that the partner is a line bonus.
    struct Case {
        int fusedRow, fusedColumn, row, column;
        bool tint;
        bool typed;
        Lines blasts;
    };
    // The first two cases swap the chips and expect the same origin, so position decides and not
    // which chip is the omni. Cells 3,4 and 3,5 share a row, giving the Hor slot at the right one.
    // Cells 2,4 and 3,4 share a column, giving the Ver slot at the lower one. Column 5 is not
    // shown, so the blast cannot depend on a drawn chip.
    const Case cases[] = {
        {3, 4, 3, 5, false, true, {"OmniDoubleHor@3,5"}},
        {3, 5, 3, 4, false, true, {"OmniDoubleHor@3,5"}},
        {2, 4, 3, 4, false, true, {"OmniDoubleVer@3,4"}},
        {3, 4, 2, 4, true, true, {"TintDoubleVer@3,4"}},
        {3, 4, 3, 5, false, false, {"Omni@3,5"}},
        {3, 4, 3, 5, true, false, {"Tint@3,5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fusedRow) + "," + std::to_string(c.fusedColumn) + " with " +
                     std::to_string(c.row) + "," + std::to_string(c.column));
        // Both branches have to be of type Chip&, hence the cast. The casts back to LineChip below
        // are valid only because they are made under the same typed flag.
        Chip& partner = c.typed ? static_cast<Chip&>(place(c.fusedRow, c.fusedColumn,
                                                           LineChip::Make(f, Direction::Vertical)))
                                : chipAt(c.fusedRow, c.fusedColumn);
        Chip* chip = nullptr;
        if (c.tint) {
            TintChip& tint = place(c.row, c.column, TintChip::Make(f));
            if (c.typed)
                tint.meldWithLine(static_cast<LineChip&>(partner));
            else
                tint.meldWithRegular(f, partner);
            chip = &tint;
        } else {
            OmniChip& omni = place(c.row, c.column, OmniChip::Make(f));
            if (c.typed)
                omni.meldWithLine(static_cast<LineChip&>(partner));
            else
                omni.meldWithRegular(f, partner);
            chip = &omni;
        }
        SingularityTrigger* singularity = SingularityTrigger::Make(
            &cell(c.row, c.column), chip,
            c.tint ? SingularityTrigger::TYPE_TINT : SingularityTrigger::TYPE_OMNI, 0);
        // The end action is enough by itself to apply the blast, so no links or spawn are sent
        // first.
        SingularityActionInstance* action = SingularityActionInstance::Make(
            singularity, chip, 0, SingularityActionInstance::ACTION_END, 0);
        field().onSignularityActsOnChipBegin(singularity, action, chip);
        field().onSingularityActsOnChipEnd();
        EXPECT_EQ(takeBlasts(), c.blasts);
        // The action refers to the singularity it was made from, so it is disposed of before it.
        action->dispose();
        singularity->dispose();
        harness.takeCalls();
    }
}

// Line arrows.

TEST_F(GameFieldExplosionsTest, AnArrowWithoutASpawnShowsNothingAndADecayedTriggerLeavesNoEntry) {
    // The spawn of this trigger is never announced, so the field has no arrow object for it. The
    // move, the disarm and the decay all have to cope with finding none.
    ArrowTrigger* drill =
        ArrowTrigger::Make(&cell(1, 1), 0, Side::Right, ArrowTrigger::Drill, 0, false, 0);
    const size_t objects = field().objectCount();
    field().onArrowPropagateBegin(drill, &cell(1, 2));
    EXPECT_EQ(field().eventContext.current(), EventContext::ARROW);
    field().onArrowPropagateEnd();
    field().onArrowDisarmed(drill);
    field().onArrowDecays(drill);
    EXPECT_EQ(takeEffects(), (Lines{"ArrowHitsCell()"})) << "the cell's hit only";
    EXPECT_EQ(field().objectCount(), objects);

    // An announced arrow gets its object; a trigger announced again gets a new one, and the
    // earlier one fades; at the decay the trigger's object leaves the map.
    ArrowTrigger* line =
        ArrowTrigger::Make(&cell(2, 1), 0, Side::Right, ArrowTrigger::Normal, 0, false, 0);
    // The announcement is what creates the arrow object and maps it to the trigger.
    field().onChipSpawnsArrow(&chipAt(2, 1), &cell(2, 1), line);
    auto* first = dynamic_cast<LineArrow*>(field().cells().mapping().find(line));
    ASSERT_NE(first, nullptr);
    // A second announcement, from another source, with the same trigger as key. The new object
    // takes over the entry, and the old one must be told to fade, since nothing could reach it
    // through the map any more.
    field().onBoosterCrossSpawnsArrow(&cell(2, 1), line);
    auto* second = dynamic_cast<LineArrow*>(field().cells().mapping().find(line));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->despawning());
    EXPECT_FALSE(second->despawning());
    field().onArrowDecays(line);
    EXPECT_EQ(field().cells().mapping().find(line), nullptr);
    // No update has run since the decay, so the object can still be asked although the map no
    // longer holds it.
    EXPECT_TRUE(second->despawning());
    // The test made both triggers, so it returns them once the field has seen them decay.
    line->dispose();
    drill->dispose();
}

// Activation and procs.

TEST_F(GameFieldExplosionsTest, AnActivatedChipRunsTheEffectOfItsKindOrReason) {
    Field& f = board->field;
    // With a null reason the kind of chip decides the effect. With a reason given, a bomb reports
    // its second activation, and an ordinary chip gets the omni's effect or the generic one.
    struct Case {
        std::function<Chip&()> make;
        const ActivationEvent* reason;
        const char* effect;
    };
    const Case cases[] = {
        {[&]() -> Chip& { return place(1, 1, MineChip::Make(f)); }, nullptr, "ActivateMine()"},
        {[&]() -> Chip& { return place(1, 1, LineChip::Make(f, Direction::Vertical)); }, nullptr,
         "ActivateLine()"},
        {[&]() -> Chip& { return place(1, 1, BombChip::Make(f)); }, nullptr, "ActivateBombFirst()"},
        {[&]() -> Chip& { return place(1, 1, BombChip::Make(f)); },
         &ActivationEvent::BombAfterExplosion, "ActivateBombSecond()"},
        {[&]() -> Chip& { return place(1, 1, OmniChip::Make(f)); }, nullptr, "ActivateOmni()"},
        {[&]() -> Chip& { return place(1, 1, TintChip::Make(f)); }, nullptr, "ActivateTint()"},
        {[&]() -> Chip& { return chipAt(2, 2); }, &ActivationEvent::OmniRegular,
         "ActivateRegularWithOmni()"},
        {[&]() -> Chip& { return chipAt(2, 3); }, &ActivationEvent::TintCombo, "ActivateGeneric()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Chip& chip = c.make();
        field().onChipActivated(&chip, c.reason);
        EXPECT_EQ(takeEffects(), (Lines{c.effect}));
        // The effect is also kept on the chip's object as its activated effect, apart from the
        // dead effect that explosions set.
        EXPECT_NE(objectOf(chip)->activatedFX(), nullptr);
    }
    // Without the bubbles override a proc shows nothing.
    field().onChipProcs(&chipAt(2, 2));
    field().onBubbleIncreasesLiquid(&chipAt(2, 4));
    EXPECT_TRUE(takeEffects().empty());
    EXPECT_TRUE(CrashHandler::reports().empty());
}

}  // namespace
}  // namespace match3
