/*
 * Checks how the canvas widget follows the editor context: which wave and padlock stay selected
 * through loads, undo and edits, and where edits made through the widget's primitives end up. The
 * tests act on the context or the widget and then compare the listener's transcript, a single
 * string of the reports in the order they were sent. Taking the transcript empties it, so setup
 * steps take it once to keep their own reports out of the next comparison. Many tests also count
 * the history's saved states, which tells a change that can be undone from a mere selection.
 */
#include "match3/editor/canvas/CanvasWidget.h"

#include <gtest/gtest.h>

#include "../context/ContextTestRig.h"
#include "match3/editor/canvas/objects/CanvasGenerator.h"
#include "match3/editor/canvas/objects/CanvasPortal.h"
#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/Level.h"
#include "match3/level/PortalSet.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/plate/PlateRegistry.h"

using editor_testing::ContextTest;
using match3::Side;
using match3::Wave;

namespace {

// A widget without symbols over the rig's context, made before the first level.
class CanvasWidgetTest : public ContextTest {
protected:
    CanvasWidgetTest()
        : widget(kestrel::DisplayObject::Make<match3::CanvasWidget>(*context, nullptr)) {}
    ~CanvasWidgetTest() override { widget.reset(); }

    // A level with the given number of waves, the transcript forgotten.
    void levelWithWaves(int waves) {
        context->loadEmptyLevel(true);
        for (int i = 0; i < waves; ++i)
            context->createWave();
        listener->take();
    }
    // Looks the wave up in the current level on each call. Loading and undo replace the level's
    // objects, so a pointer kept from before must not be used afterwards.
    Wave* wave(size_t index) { return level().getWaves()[index]; }
    int savedStates() { return context->document().history().savedStates(); }

    kestrel::DisplayRef<match3::CanvasWidget> widget;
};

TEST_F(CanvasWidgetTest, EveryReloadEndsWithTheActiveWave) {
    // Before the first level the selections do nothing.
    widget->selectWave(nullptr);
    // With no level loaded there is nothing to deselect, and the transcript must stay empty.
    widget->selectPadlock(nullptr);
    EXPECT_EQ(listener->take(), "");
    context->loadEmptyLevel(true);
    EXPECT_EQ(listener->take(), "reload | wave.active none");
    context->createWave();
    widget->selectWave(wave(0));
    listener->take();
    // The same level comes back, but by a load and not by undo, so the selected wave is not looked
    // for again.
    context->loadLevelFromBinary(context->exportLevel());
    EXPECT_EQ(widget->getSelectedWave(), nullptr);
    EXPECT_EQ(listener->take(), "reload | wave.active none");
}

TEST_F(CanvasWidgetTest, UndoSelectsTheWaveAtTheRememberedPosition) {
    levelWithWaves(3);
    // The last of three waves, so a selection that fell back to the first would be noticed.
    widget->selectWave(wave(2));
    context->changeLevelLimit(8);
    listener->take();
    const int states = savedStates();
    context->undo();
    // Reselecting marks nothing: the history keeps its redo state.
    EXPECT_EQ(savedStates(), states);
    // States are numbered from zero: with 5 saved, the current one was 4, and one undo makes it 3,
    // which is 5 - 2.
    EXPECT_EQ(context->document().history().currentState(), states - 2);
    // The restored level's waves are new objects: the third is selected again.
    ASSERT_EQ(level().getWaves().size(), 3u);
    // Compared with the wave of the restored level, which shows that the selection goes by
    // position and not by the old pointer.
    EXPECT_EQ(widget->getSelectedWave(), wave(2));
    EXPECT_EQ(widget->field().currentWave, wave(2));
    EXPECT_EQ(listener->take(), "reload previous | wave.active [Wave 3]");
}

TEST_F(CanvasWidgetTest, UndoSelectsNoWaveWhenTheRememberedPositionIsGone) {
    levelWithWaves(2);
    // Creating the third wave is the very step that undo takes back. The remembered position 2
    // then lies past the end of a list of two.
    context->createWave();
    widget->selectWave(wave(2));
    listener->take();
    context->undo();
    ASSERT_EQ(level().getWaves().size(), 2u);
    EXPECT_EQ(widget->getSelectedWave(), nullptr);
    EXPECT_EQ(listener->take(), "reload previous | wave.active none");
}

TEST_F(CanvasWidgetTest, AMovedWaveIsFoundWhereItWent) {
    levelWithWaves(3);
    widget->selectWave(wave(0));
    // The order becomes Wave 2, Wave 3, Wave 1. The undo below takes back only the change of the
    // limit, so the move stands and the selection must be found at position 2; a position left at
    // 0 would give Wave 2.
    context->moveWave(wave(0), 2);
    context->changeLevelLimit(7);
    context->undo();
    ASSERT_NE(widget->getSelectedWave(), nullptr);
    EXPECT_EQ(widget->getSelectedWave()->name, "Wave 1");
}

TEST_F(CanvasWidgetTest, EditingAnyWaveDeselectsTheCanvasWave) {
    levelWithWaves(2);
    widget->selectWave(wave(0));
    listener->take();
    // The edited wave is not the selected one, and the selection is dropped all the same. The edit
    // is reported before the deselection.
    context->editWaveName(wave(1), "Other");
    EXPECT_EQ(widget->getSelectedWave(), nullptr);
    EXPECT_EQ(listener->take(), "wave.edit [Other] 1 | wave.active none");
    widget->selectWave(wave(1));
    context->editWaveRepeat(wave(0), true);
    EXPECT_EQ(widget->getSelectedWave(), nullptr);
}

TEST_F(CanvasWidgetTest, AWaveCellOrBorderLeftWithNothingGoes) {
    levelWithWaves(1);
    match3::Level& shown = level();
    // The level's own cell and chip are remembered, to show below that edits made while a wave is
    // selected leave them alone.
    const match3::Cell* levelCell = shown.field.cells.findCell(0, 0);
    ASSERT_NE(levelCell, nullptr);
    const match3::ChipTemplate* levelChip = levelCell->chip();
    widget->selectWave(wave(0));

    match3::CanvasCellPrimitives& cells = widget->cellPrimitives();
    // The wave has no cell here yet, so the first change has to create one in it.
    cells.modifyChipType(0, 0, &match3::ChipRegistry::Regulars().Normal(match3::Color::Red));
    ASSERT_NE(wave(0)->cells.findCell(0, 0), nullptr);
    // Taking the chip away leaves the wave's cell without any change to make, so the cell itself
    // is removed and not kept empty.
    cells.modifyChipType(0, 0, nullptr);
    EXPECT_EQ(wave(0)->cells.findCell(0, 0), nullptr);
    EXPECT_EQ(shown.field.cells.findCell(0, 0), levelCell);
    EXPECT_EQ(levelCell->chip(), levelChip);

    match3::CanvasStructurePrimitives& structure = widget->structurePrimitives();
    // The same rule for borders: setting a plate creates the wave's border, and clearing it
    // removes the border again.
    structure.modifyPlateType(0, 0, Side::Right, &match3::PlateRegistry::Solid());
    ASSERT_NE(wave(0)->borders.findBorder(0, 0, Side::Right), nullptr);
    structure.modifyPlateType(0, 0, Side::Right, nullptr);
    EXPECT_EQ(wave(0)->borders.findBorder(0, 0, Side::Right), nullptr);
    EXPECT_TRUE(context->dirty());
}

TEST_F(CanvasWidgetTest, AnAddedGeneratorIsSentAndAnEditedOneOnlyMarks) {
    levelWithWaves(0);
    const int states = savedStates();
    // Adding a generator saves one state and is reported, with the level turning dirty first.
    ASSERT_TRUE(widget->structurePrimitives().addOrEditGenerator(5, 5, Side::Top));
    EXPECT_EQ(listener->take(), "dirty true | generator.add generator");
    EXPECT_EQ(savedStates(), states + 1);

    // An edit saves a state as well, but sends nothing: the level is already dirty, and the
    // generator was announced when it was added.
    widget->structurePrimitives().onGeneratorEdited(5, 5, Side::Top);
    EXPECT_EQ(savedStates(), states + 2);
    EXPECT_EQ(listener->take(), "");
}

TEST_F(CanvasWidgetTest, SelectionsAreSentOnceAndMarkNothing) {
    levelWithWaves(1);
    context->createPadlock(level().field.padlocks);
    listener->take();
    const int states = savedStates();
    match3::Padlock* padlock = level().field.padlocks.padlocks[0];
    widget->selectPadlock(padlock);
    // Selecting the same padlock again must not send a second report.
    widget->selectPadlock(padlock);
    EXPECT_EQ(widget->structurePrimitives().getSelectedPadlock(), padlock);
    // Selecting a wave lets go of the padlock, and that is reported before the wave.
    widget->selectWave(wave(0));
    EXPECT_EQ(listener->take(),
              "padlock.active padlock | padlock.active none | wave.active [Wave 1]");
    EXPECT_EQ(savedStates(), states);

    // A padlock removed while selected is forgotten without a report.
    widget->selectWave(nullptr);
    widget->selectPadlock(padlock);
    listener->take();
    context->removePadlock(level().field.padlocks, padlock);
    EXPECT_EQ(widget->getSelectedPadlock(), nullptr);
    EXPECT_EQ(widget->structurePrimitives().getSelectedPadlock(), nullptr);
    EXPECT_EQ(listener->take(), "padlock.remove padlock");
}

TEST_F(CanvasWidgetTest, ShowingTheLevelTogglesFromShown) {
    // Shown is the starting state, and each toggle returns the new one: false, then true.
    EXPECT_TRUE(widget->isShowingLevel());
    EXPECT_FALSE(widget->toggleShowingLevel());
    EXPECT_TRUE(widget->toggleShowingLevel());
}

TEST_F(CanvasWidgetTest, AWidgetGoneIsNoLongerTold) {
    levelWithWaves(0);
    widget.reset();
    // With a widget this load would also send "wave.active none". That report is gone, so the
    // widget no longer hears of the load.
    context->loadEmptyLevel(true);
    EXPECT_EQ(listener->take(), "reload");
}

// Disposing the widget disposes the field's tree; the structure views go back to their free
// lists once, through the field, and the field's end gives back nothing more.
TEST_F(CanvasWidgetTest, ADisposedWidgetGivesEachStructureViewBackOnce) {
    levelWithWaves(0);
    context->createZone();
    context->createPadlock(level().field.padlocks);
    widget->selectPadlock(level().field.padlocks.padlocks.at(0));
    // Makes sure there is a view to give back before the widget is disposed.
    ASSERT_NE(widget->field().findPadlock(*level().field.padlocks.padlocks.at(0)), nullptr);
    widget->dispose();
    EXPECT_NO_THROW(widget.reset());
}

// The generator and portal views' own edits go through the widget's structure primitives:
// reported, shown at once, and gone from the views at both ends of a portal.
TEST_F(CanvasWidgetTest, GeneratorAndPortalViewsEditThroughThePrimitives) {
    levelWithWaves(0);
    match3::CanvasField& field = widget->field();
    match3::CanvasStructurePrimitives& structure = widget->structurePrimitives();
    // The view is handed out although the level has no generator at this side; its generator is
    // null until one is added.
    match3::CanvasGenerator* generator = field.getGenerator(3, 3, Side::Left);
    ASSERT_NE(generator, nullptr);
    generator->removeAll();
    EXPECT_EQ(listener->take(), "") << "nothing to remove";
    generator->addGenerator();
    ASSERT_NE(generator->generator, nullptr);
    EXPECT_EQ(structure.findLevelGenerator(3, 3, Side::Left), generator->generator);
    EXPECT_EQ(listener->take(), "dirty true | generator.add generator");
    generator->removeAll();
    EXPECT_EQ(generator->generator, nullptr);
    EXPECT_EQ(structure.findLevelGenerator(3, 3, Side::Left), nullptr);
    // No "dirty true" this time, because the level has been dirty since the addition.
    EXPECT_EQ(listener->take(), "generator.remove generator");

    // A portal into the left of (1, 5) and one from there to itself: both go.
    structure.makePortal("normal", 1, 1, Side::Right, 1, 5, Side::Left);
    // This portal starts and ends at the same side, so the view lists it twice. Sources holds the
    // portals that start here, which is 1; targets holds those that end here, which is 2 with the
    // portal from (1, 1).
    structure.makePortal("belt", 1, 5, Side::Left, 1, 5, Side::Left);
    match3::CanvasPortal* end = field.findPortal(1, 5, Side::Left);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->sources.size(), 1u);
    EXPECT_EQ(end->targets.size(), 2u);
    end->removeAll();
    // Two portals filled three list entries. The one in both lists must be removed once, and the
    // count ends at exactly 0.
    EXPECT_EQ(level().field.portals.get_count(), 0);
    EXPECT_TRUE(end->sources.empty());
    EXPECT_TRUE(end->targets.empty());
    // The view at the far end still exists, but it no longer lists the portal that started there.
    EXPECT_TRUE(field.findPortal(1, 1, Side::Right)->sources.empty());
}

}  // namespace
