#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/TapAnswer.h"
#include "match3/engine/support/AsciiBoard.h"

using namespace match3;
using namespace match3::testing;

namespace {

// A stand-in for a walking character: it notes each tap with its cell.
class TappedChip : public FakeChip {
public:
    static TappedChip* Create(std::vector<std::string>* log) {
        auto* chip = new TappedChip();
        chip->initializeChip();
        chip->solid = chip->holdsSubchip = chip->badGuy = chip->coversFossil = chip->blocksGum =
            chip->blocksGrass = chip->respondsNear = chip->respondsSplash = false;
        chip->swappable = chip->matchable = chip->acceptsHit = chip->jamTransparent =
            chip->reshufflable = true;
        chip->log = log;
        return chip;
    }
    void dispose() override {
        releaseChip();
        delete this;
    }
    void tap(Field&) override {
        log->push_back(std::to_string(currentCell->row) + "," +
                       std::to_string(currentCell->column));
    }

    std::vector<std::string>* log = nullptr;
    TapAnswer answer;
};

TEST(FlowPassTapsTest, ThePassTapsTheChipsBelowAboveRightAndLeftOfEachCellItTouched) {
    AsciiBoard board(R"(
        x x x
        x x x
        x x x
    )",
                     7, AsciiBoard::FakeChips());
    board.engine.simulate(1);
    std::vector<std::string> taps;
    for (int32_t r = 0; r < 3; ++r) {
        for (int32_t c = 0; c < 3; ++c) {
            EngineCell& cell = *board.cell(r, c);
            Chip* old = cell.currentChip;
            old->extractFromCell(board.field);
            old->dispose();
            cell.putChip(board.field, TappedChip::Create(&taps));
        }
    }
    // Passes until nothing is left over from the board's start.
    for (int pass = 0; pass < 3; ++pass)
        board.field.validateFlow();
    taps.clear();
    board.field.invalidateCell(*board.cell(1, 1));
    board.field.validateFlow();
    // The centre is the one cell validated; the cells the pass touches around it are taken
    // at the next pass.
    EXPECT_EQ(taps, (std::vector<std::string>{"2,1", "0,1", "1,2", "1,0"}));
    taps.clear();
    board.field.validateFlow();
    EXPECT_EQ(taps.size(), 4u + 4u * 3u) << "the centre's four and each neighbour's three";
}

}  // namespace
