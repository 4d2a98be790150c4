/*
 * Checks how one explosion pattern turns into five shifted variants, and how two cell positions
 * pick one of them. make() builds the variants from the base, and select() returns a reference to
 * one of those objects. The first test therefore compares contents and the second only addresses.
 */
#include "match3/engine/trigger/NukePattern.h"

#include <gtest/gtest.h>

using namespace match3;

namespace {

using Offsets = std::vector<std::vector<int32_t>>;

// Needs a wave that has a pattern, since the pointer is followed straight away.
Offsets offsetsOf(const ExplosionPattern& p, size_t wave) {
    Offsets out;
    for (const CellOffset* o : p.waves()[wave].pattern->pattern)
        out.push_back({o->row, o->column});
    return out;
}

TEST(NukePatternTest, OneCellBaseMirrorsIntoTheFiveVariants) {
    ExplosionPattern base("N");
    base.addWave(100, std::make_shared<const CellsPattern>(
                          std::vector<const CellOffset*>{CellOffset::Get(0, 0)}))
        .addWave(50, nullptr);
    auto nuke = NukePattern::make(base);
    EXPECT_EQ(offsetsOf(nuke->left, 0), (Offsets{{0, 0}, {0, -1}}));
    EXPECT_EQ(offsetsOf(nuke->top, 0), (Offsets{{0, 0}, {-1, 0}}));
    EXPECT_EQ(offsetsOf(nuke->right, 0), (Offsets{{0, 1}, {0, 0}}));
    EXPECT_EQ(offsetsOf(nuke->bottom, 0), (Offsets{{0, 0}, {1, 0}}));
    EXPECT_EQ(offsetsOf(nuke->topLeft, 0), (Offsets{{1, 1}, {0, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(nuke->topLeft.id(), "N@top-left");
    EXPECT_EQ(nuke->right.waves()[0].pattern->name, "N@right@0");
    EXPECT_EQ(nuke->bottom.waves()[0].time, 100);
    EXPECT_EQ(nuke->bottom.waves()[1].time, 50);
    EXPECT_EQ(nuke->bottom.waves()[1].pattern, nullptr);
}

TEST(NukePatternTest, SelectPicksTheVariantByWhereTheSecondaryCellLies) {
    ExplosionPattern base("N");
    auto nuke = NukePattern::make(base);
    EXPECT_EQ(&nuke->select(4, 4, 4, 3), &nuke->left);
    EXPECT_EQ(&nuke->select(4, 4, 4, 5), &nuke->right);
    EXPECT_EQ(&nuke->select(4, 4, 3, 4), &nuke->top);
    EXPECT_EQ(&nuke->select(4, 4, 5, 4), &nuke->bottom);
    // Rows decide first: row 3 against 4 gives top even with column 9. The column counts only when
    // the rows are equal.
    EXPECT_EQ(&nuke->select(4, 4, 3, 9), &nuke->top);
    EXPECT_EQ(&nuke->select(4, 4, 5, 0), &nuke->bottom);
}

}  // namespace
