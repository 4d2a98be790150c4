// The chip tools: their strokes over the fixture levels against tests/data/editor-tools/chips.txt
// (tests/tools/editor_tools/chips.py, from the rules alone), then the container tags'
// indicators.
#include <gtest/gtest.h>

#include "ToolRig.h"
#include "match3/editor/canvas/tool/TagIndicator.h"
#include "match3/editor/canvas/tool/ToolChip.h"
#include "match3/editor/canvas/tool/ToolChipEgg.h"
#include "match3/editor/canvas/tool/ToolChipFrog.h"
#include "match3/editor/canvas/tool/ToolChipSnail.h"
#include "match3/editor/canvas/tool/ToolEggTag.h"
#include "match3/editor/canvas/tool/ToolEnergycube.h"
#include "match3/editor/canvas/tool/ToolFishyficate.h"
#include "match3/editor/canvas/tool/ToolMutator.h"
#include "match3/editor/canvas/tool/ToolSnailTag.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"

using match3::Color;
using tool_testing::Alt;
using tool_testing::Click;
using tool_testing::Key;
using tool_testing::One;
using tool_testing::Shift;
using tool_testing::Stroke;
using tool_testing::ToolCase;

namespace {

// Plays scripted strokes and keys of the chip tools over small fixture levels and compares the
// resulting cells with golden text. A table drives most of it: a case names a fixture, a wave or
// the level itself, a factory for its tools and a list of steps, and runTable replays them. Steps
// in a case build on each other, through the cells and through what the tool remembers, so their
// order is part of the test. A second test listens on the context for requests to edit container
// data, which change no cells and so would not show in the golden text.
class ToolChipTest : public tool_testing::ToolTest {};

// The number after the fixture is the wave, with -1 for the level itself; the number in a step is
// the index of the tool in the case's list. Key codes of digits are 48 plus the digit, so in egg2
// Key(48) types 0 and Key(55) types 7, and the click after each paints with the tag just typed.
// Moving a step changes what the later ones start from.
TEST_F(ToolChipTest, StrokesLeaveTheGoldenCells) {
    // The lambdas below copy these pointers, not the chip types, so the registry's entries have to
    // outlive the run of the table.
    const match3::ChipType* red = &match3::ChipRegistry::Regulars().Normal(Color::Red);
    const match3::ChipType* colorless = &match3::ChipRegistry::Regulars().Normal(Color::Colorless);
    const std::vector<ToolCase> table = {
        {"eraser",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolChip>(nullptr); }),
         {{"shift", 0, Click(0, 0, {Shift})}, {"click", 0, Click(0, 0)}}},
        {"colorless",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolChip>(colorless); }),
         {{"shift", 0, Click(0, 1, {Shift})}}},
        {"red",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolChip>(red); }),
         {{"shift", 0, Click(0, 0, {Shift})},
          {"shift-covered", 0, Click(0, 2, {Shift})},
          {"shift-other", 0, Click(0, 1, {Shift})},
          {"drag", 0, Stroke({{1, 0}, {1, 1}})}}},
        {"frog3",
         "chips-plain.match3",
         -1,
         One([=] {
             // The null pointer leaves the colour out, where the tongue case below gives a colour
             // and -1 for both numbers.
             return std::make_unique<match3::ToolChipFrog>(0, 3,
                                                           static_cast<const Color*>(nullptr));
         }),
         {{"over-red", 0, Click(0, 3)},
          {"empty", 0, Click(0, 5)},
          {"shift", 0, Click(0, 3, {Shift})}}},
        {"tongue",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolChipFrog>(-1, -1, &Color::Blue); }),
         {{"no-frog", 0, Click(0, 0)}, {"frog", 0, Click(0, 3)}}},
        {"egg2",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolChipEgg>(2); }),
         {{"alt-snail", 0, Click(0, 4, {Alt})},
          {"picked-snail", 0, Click(1, 1)},
          {"over-snail", 0, Click(0, 4)},
          {"alt-inline", 0, Click(1, 0, {Alt})},
          {"picked", 0, Click(0, 5)},
          {"key0", 0, Key(48)},
          {"after0", 0, Click(0, 0)},
          {"key7", 0, Key(55)},
          {"after7", 0, Click(0, 1)},
          {"same", 0, Click(0, 1)},
          {"own-data", 0, Click(1, 0)},
          {"shift", 0, Click(0, 5, {Shift})}}},
        {"snail",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolChipSnail>(Color::Blue); }),
         {{"empty", 0, Click(0, 5)},
          {"alt-egg", 0, Click(1, 0, {Alt})},
          {"over-snail", 0, Click(0, 4)},
          {"same", 0, Click(0, 4)},
          {"over-egg", 0, Click(1, 0)},
          {"shift", 0, Click(0, 4, {Shift})}}},
        {"eggtag",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolEggTag>(); }),
         {{"key5", 0, Key(53)},
          {"retag", 0, Click(1, 0)},
          {"alt", 0, Click(1, 0, {Alt})},
          {"key6", 0, Key(54)},
          {"drag-after-alt", 0, Stroke({{0, 0}, {1, 0}})}}},
        {"fishy",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolFishyficate>(); }),
         {{"shift-red", 0, Click(0, 0, {Shift})},
          {"plain", 0, Click(0, 1)},
          {"bomb", 0, Click(1, 1)},
          {"frog", 0, Click(0, 3)},
          {"empty", 0, Click(0, 5)},
          {"shift-fishy", 0, Click(1, 1, {Shift})}}},
        {"mutator-level",
         "chips-plain.match3",
         -1,
         One([=] {
             // The same mutator as in the next case but on the level itself, with no wave chosen,
             // so the golden text holds the tool's behaviour in both settings.
             return std::make_unique<match3::ToolMutator>(match3::CellMutator::EraserHoney);
         }),
         {{"click", 0, Click(0, 0)}, {"shift", 0, Click(0, 0, {Shift})}}},
        {"mutator",
         "chips-wave.match3",
         0,
         One([=] {
             // The order matters here: the first step paints (0, 2), and the later drag begins on
             // that painted cell, which makes it a stroke that unpaints (0, 1) and (0, 0) on its
             // way.
             return std::make_unique<match3::ToolMutator>(match3::CellMutator::EraserHoney);
         }),
         {{"paint", 0, Click(0, 2)},
          {"replace", 0, Click(0, 0)},
          {"unpaint-drag", 0, Stroke({{0, 2}, {0, 1}, {0, 0}})},
          {"shift", 0, Click(0, 1, {Shift})}}},
        {"cube-wave",
         "chips-wave.match3",
         0,
         One([=] { return std::make_unique<match3::ToolEnergycube>(); }),
         {{"erase-drag", 0, Stroke({{0, 0}, {0, 1}})},
          {"paint", 0, Click(0, 2)},
          {"shift", 0, Click(0, 2, {Shift})}}},
        {"cube-level",
         "chips-plain.match3",
         -1,
         One([=] { return std::make_unique<match3::ToolEnergycube>(); }),
         {{"paint", 0, Click(0, 0)}, {"erase-drag", 0, Stroke({{0, 0}, {0, 1}})}}},
    };
    runTable(table, "chips");
}

}  // namespace

namespace {

// Counts the requests to edit container data that reach the context's listeners.
struct SnailDataRequests : editor_testing::ContextTranscript {
    // Turns a request into one line of row, column and tag, as in "1,0 x"; data without a tag is
    // written as "none" so that the line still shows the request came.
    void onStartEditSnailData(match3::ChipDataContainer& data, int32_t row, int32_t column,
                              match3::Cell&, int32_t) override {
        lines.push_back(std::to_string(row) + "," + std::to_string(column) + " " +
                        data.tag.value_or("none"));
    }
};

// Registers the recorder, Ctrl-clicks and drags with two tools, then checks both what was asked
// for and that no cell changed. Asking for an edit must not itself edit anything.
TEST_F(ToolChipTest, CtrlAsksToEditTheContainerDataOfTheChip) {
    // Shared, because the context takes the listener while the test keeps its own pointer to read
    // the lines at the end.
    auto requests = std::make_shared<SnailDataRequests>();
    context->addListener(requests);
    load("chips-plain.match3");
    // Taking the transcript empties it, so whatever was recorded during the load does not mix with
    // the requests checked below.
    requests->take();
    const std::string before = cells();
    match3::ToolChipEgg egg(0);
    match3::ToolEggTag tag;
    widget->selectTool(&egg);
    // Every move with Ctrl held asks; a chip without container data gives no request.
    run(Stroke({{1, 0}, {0, 0}, {0, 4}}, {tool_testing::Ctrl}));
    // Switching tools needs no deselect between them; both live until the end of the test.
    widget->selectTool(&tag);
    run(Click(1, 0, {tool_testing::Ctrl}));
    // The Ctrl-click ended the retagging: a drag begun off an egg retags nothing.
    run(Key(53));
    // The key typed tag 5 and the drag passes over the egg at (1, 0). Were retagging still on,
    // that egg would now carry 5 and the comparison of cells would fail.
    run(Stroke({{0, 0}, {1, 0}}));
    widget->selectTool(nullptr);
    // The first stroke gives two entries, for (1, 0) and (0, 4), as (0, 0) holds no container; the
    // third is the tag tool's click on (1, 0).
    EXPECT_EQ(requests->take(), "1,0 x | 0,4 7 | 1,0 x");
    EXPECT_EQ(cells(), before);
}

}  // namespace
