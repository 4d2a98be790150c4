#pragma once
// Places drills facing one straight side in the last chosen colour; selecting it makes its
// side the last chosen one.

#include "match3/editor/canvas/tool/ToolDrill.h"

namespace match3 {

class ToolDrillSide : public ToolDrill {
public:
    // A diagonal side is refused with kestrel::Error "a drill tool needs a straight side".
    explicit ToolDrillSide(const Side& side);

    void initialize() override;
    const CoverTypeDrill& getDrillCover() const override;
    const Color& iconColor() const override;
    const Side& iconSide() const override { return side_; }

private:
    const Side& side_;
};

}  // namespace match3
