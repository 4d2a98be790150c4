#pragma once
// The shuffle booster's mode: a touch that is released over any cell of the board shuffles it,
// wherever it began; one released off the board does nothing. No highlight.

#include "match3/game/field/interaction/FieldInteractionMode.h"

namespace match3 {

class ShuffleInteraction final : public FieldInteractionMode {
public:
    static constexpr const char* Id = "shuffle";

    explicit ShuffleInteraction(GameFieldInteraction& parent) : FieldInteractionMode(parent) {}

    bool onTouchBegin(double x, double y) override;
    void onTouchEnd(double x, double y) override;
};

}  // namespace match3
