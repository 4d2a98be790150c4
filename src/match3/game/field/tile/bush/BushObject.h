#pragma once
// The field object of a bush, made for its main piece (the other three pieces are loader
// objects). It counts its own layers; a lost layer runs "BushLayerDestroy" and shows that
// layer's destruction effect for one second in place of the picture, a second loss inside
// that second starting the next layer's effect at once. Pooled.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class BushView;
class CoverBushPiece;

class BushObject final : public CellLayerObject {
public:
    static constexpr double EffectSeconds = 1;

    static BushObject* Make(CoverBushPiece& mainPiece);

    // The centre of the 2 x 2 block whose top-left cell is given; neither tells the view nor
    // queues a tile update.
    void placeAtCellPosition(int32_t row, int32_t column) override;
    // "Bush_destroy_" + (L + 1) + "_base" on the view for a second, "BushLayerDestroy" with
    // L + 1, then one level less on the object and the view.
    void runDestroyLayer();
    // "BushDestroy" with the level as the dead effect.
    void runDestroy();
    void update(double dt) override;
    void dispose() override;

    int32_t level() const { return level_; }
    double effectTimer() const { return effectTimer_; }
    BushView* bushView() const;

    std::string className() const override { return "match3::BushObject"; }

private:
    friend class kestrel::FreeList<BushObject>;
    BushObject() = default;
    ~BushObject() override = default;

    int32_t level_ = 0;
    double effectTimer_ = 0;
};

}  // namespace match3
