#pragma once
// Ranks two evaluated moves for the move finders.

#include <cstdint>

namespace match3 {

class InteractEvaluation;
class Match3Engine;

class IMoveComparator {
public:
    virtual ~IMoveComparator() = default;
    // Positive when the left move ranks higher, negative when lower, 0 when equal.
    virtual int32_t compareSwaps(Match3Engine& engine, const InteractEvaluation& left,
                                 const InteractEvaluation& right) = 0;
    // Whether the comparator wants goal counts in the evaluations.
    virtual bool isGoalInfoRequired() const = 0;
    // Whether the ranking reads the match shapes of the evaluations; a finder may leave them
    // out of its records when it does not.
    virtual bool readsMatchShapes() const { return true; }
};

}  // namespace match3
