/*
 * Compares the quads that frame the visible window with golden lists, over many boards and clip
 * regions. Each case turns its cells into a predicate and passes it to the builder with the clip,
 * the loaded frame and the border pieces. A last test covers a frame that holds no cells.
 */
#include "match3/game/field/background/WindowFrame.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "match3/game/field/background/BoardLayoutGolden.h"
#include "match3/level/FieldFrame.h"

namespace match3 {
namespace {

namespace golden = board_layout_golden;

TEST(WindowFrameTest, QuadsEqualTheGoldenListsForRandomClipRegions) {
    WindowFrame::Pieces pieces;
    for (size_t mask = 0; mask < pieces.size(); ++mask) {
        const double* p = golden::Pieces[mask];
        pieces[mask] = {true, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]};
    }
    // One object serves all cases, so a build that kept quads of the case before would fail the
    // size check.
    WindowFrame frame;
    int index = 0;
    for (const golden::FrameCase& c : golden::FrameCases) {
        SCOPED_TRACE("case " + std::to_string(index++));
        FieldFrame loaded;
        loaded.setFrom(c.frame[0], c.frame[1], c.frame[2], c.frame[3]);
        std::set<std::pair<int, int>> cells;
        for (const golden::BoardCell& cell : c.cells) {
            // Blocked cells are left out of the set and so count as no cell, just like places off
            // the board.
            if (std::string(cell.kind) != "blocked")
                cells.insert({cell.row, cell.column});
        }
        // A position counts only if it lies in the loaded frame and is in the set, so listed cells
        // outside the frame are ignored.
        const WindowFrame::IsCell isCell = [&](int32_t r, int32_t col) {
            return loaded.contains(r, col) && cells.count({r, col}) != 0;
        };
        kestrel::AABB clip;
        clip.setFrom(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        const auto& quads = frame.build(isCell, clip, loaded, 114, pieces);
        ASSERT_EQ(quads.size(), c.quads.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            const golden::FrameQuad& g = c.quads[i];
            const WindowFrame::Quad& q = quads[i];
            EXPECT_EQ(q.mask, g.mask) << "quad " << i;
            EXPECT_EQ(q.corner, g.corner) << "quad " << i;
            const double got[8] = {q.x1, q.y1, q.x2, q.y2, q.u1, q.v1, q.u2, q.v2};
            const double want[8] = {g.x1, g.y1, g.x2, g.y2, g.u1, g.v1, g.u2, g.v2};
            // The corners and texture coordinates are computed values, so they may differ by
            // rounding; mask and corner must match exactly.
            for (int k = 0; k < 8; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-9) << "quad " << i << ", value " << k;
        }
    }
}

TEST(WindowFrameTest, AnEmptyFrameHasNoQuads) {
    WindowFrame frame;
    kestrel::AABB clip;
    clip.setFrom(0, 0, 100, 100);
    // The predicate accepts every position and the clip has a real area, so neither of them is the
    // cause of the empty list.
    EXPECT_TRUE(frame
                    .build([](int32_t, int32_t) { return true; }, clip, FieldFrame(), 114,
                           WindowFrame::Pieces())
                    .empty());
}

}  // namespace
}  // namespace match3
