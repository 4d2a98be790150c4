#pragma once
// The score of one cell as a missile target: a tag saying what kind of gain a hit there
// brings, the missiles already locked on the cell, and four extras whose order depends on the
// scoring mode. Scores compare lexicographically; while a score is built it keeps the best
// candidate offered to it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace match3 {

class EvalScore {
public:
    static constexpr int32_t ScoreMiss = 0;
    static constexpr int32_t ScoreAvoid = 1;
    static constexpr int32_t ScoreClearSpace = 2;
    static constexpr int32_t ScoreSpeculativeProgress = 3;
    static constexpr int32_t ScoreSecondaryProgress = 4;
    static constexpr int32_t ScoreProgress = 5;
    static constexpr int32_t ScoreProgressTimeSensitive = 6;
    static constexpr int32_t ScoreValeSplashProgressBlocked = 7;
    static constexpr int32_t ScoreValeSplashProgress = 8;
    // The tag of no score, below every tag.
    static constexpr int32_t NoScore = INT32_MIN;
    static constexpr int32_t ExtraCount = 4;

    static constexpr std::array<int32_t, 9> TagToNumericScore{0, 1, 6, 7, 20, 40, 100, 150, 200};
    static constexpr std::array<int32_t, 9> TagToHitScore{0, 1, 6, 7, 49, 100, 301, 904, 27121};

    // Tag 0, no locks, no extras, not aimed at the chip; never reset.
    static const EvalScore Zero;

    // Every cell of every scan is reset and compared, so both are inline.
    void reset() {
        tag = NoScore;
        extraCount = 0;
        extras = {};
        targetsChip = false;
        targetedCount = 0;
    }
    // Takes the candidate when it is better: a higher tag, or for an equal tag the first
    // differing extra higher. An equal candidate changes nothing.
    void addScore(int32_t tag, int32_t extra1 = 0, int32_t extra2 = 0, int32_t extra3 = 0,
                  int32_t extra4 = 0, bool targetsChip = false);
    // Positive when a is better: higher tag, then fewer locks, then the first differing extra
    // as the difference a - b, held within +-2147483647 so that it can be negated.
    static int32_t Compare(const EvalScore& a, const EvalScore& b) {
        if (a.tag != b.tag)
            return a.tag > b.tag ? 1 : -1;
        if (a.targetedCount != b.targetedCount)
            return a.targetedCount < b.targetedCount ? 1 : -1;
        // Two scores without extras read 0 for every extra.
        if (a.extraCount == 0 && b.extraCount == 0)
            return 0;
        for (int32_t i = 0; i < ExtraCount; ++i) {
            const int64_t d = static_cast<int64_t>(a.extra(i)) - b.extra(i);
            if (d != 0)
                return static_cast<int32_t>(std::clamp<int64_t>(d, -INT32_MAX, INT32_MAX));
        }
        return 0;
    }
    int32_t getTagHitScore() const;
    double toNumericScore() const;
    // The extra, 0 when the score holds none.
    int32_t extra(int32_t i) const { return extraCount > 0 ? extras[static_cast<size_t>(i)] : 0; }

    int32_t tag = NoScore;
    int32_t targetedCount = 0;
    bool targetsChip = false;
    int32_t extraCount = 0;
    std::array<int32_t, ExtraCount> extras{};
};

}  // namespace match3
