#pragma once
// The view of a leveled single-cell blocker: the picture of its kind at its level (the kind's
// first variant), drawn at the kind's layer. A honey view with a bee remembers it.
//
//   kind                     value  layer
//   TYPE_STONE               1      CoverStone 236
//   TYPE_BOUND               2      CoverBound 350
//   TYPE_HONEY               4      CoverHoney 375
//   TYPE_HONEYBEE            5      CoverHoney 375
//   TYPE_FROZEN              6      CoverFrozen 233
//   TYPE_FIZZPURPLE          7      CoverFizzPurple 234
//   TYPE_FIZZBLUE            8      CoverFizzBlue 235
//   TYPE_GUM                 11     CoverGum 320
//   TYPE_REDBUTTERFLY        12     CoverButterfly 310
//   TYPE_VIOLETBUTTERFLY     13     CoverButterfly 310
//   TYPE_STATUE              14     CoverStatue 220
//   any other                refused: "unknown blocker view kind"
//
// A level past the kind's pictures draws the last one; a kind without pictures draws the
// field's fallback. Pooled.

#include <cstdint>

#include "match3/game/field/chip/CellLayerView.h"

namespace kestrel {
class DisplayObject;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class CoverViewBlocker final : public CellLayerView {
public:
    static constexpr int32_t TYPE_STONE = 1;
    static constexpr int32_t TYPE_BOUND = 2;
    static constexpr int32_t TYPE_HONEY = 4;
    static constexpr int32_t TYPE_HONEYBEE = 5;
    static constexpr int32_t TYPE_FROZEN = 6;
    static constexpr int32_t TYPE_FIZZPURPLE = 7;
    static constexpr int32_t TYPE_FIZZBLUE = 8;
    static constexpr int32_t TYPE_GUM = 11;
    static constexpr int32_t TYPE_REDBUTTERFLY = 12;
    static constexpr int32_t TYPE_VIOLETBUTTERFLY = 13;
    static constexpr int32_t TYPE_STATUE = 14;

    // The layer of a kind; refuses an unknown kind.
    static int32_t LayerOf(int32_t kind);
    static CoverViewBlocker* Make(int32_t kind, int32_t level, bool bee);

    int32_t kind() const { return kind_; }
    int32_t level() const { return level_; }
    bool bee() const { return bee_; }
    // One level fewer.
    void decreaseLevel() { --level_; }
    bool pickup() const { return pickup_; }
    void setPickup(bool pickup) { pickup_ = pickup; }
    // Set while a chip, a cats basket or a snake lies under the cover.
    bool overlay = false;

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<CoverViewBlocker>;
    CoverViewBlocker() = default;
    ~CoverViewBlocker() override = default;

    kestrel::DisplayObject* picture(const GameField& field) const;

    int32_t kind_ = 0;
    int32_t level_ = 0;
    bool bee_ = false;
    bool pickup_ = false;
};

}  // namespace match3
