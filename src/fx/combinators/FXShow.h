#pragma once
// Sets the visibility of its display objects once, when it is advanced, finished or
// interrupted alike, then forgets them; it ends at once.

#include <vector>

#include "display/tree/DisplayObject.h"
#include "fx/combinators/FX.h"

namespace kestrel {

class FXShow final : public FX {
public:
    // object may be null: the list starts empty.
    static FXShow* Make(DisplayObject* object, bool flag) { return new FXShow(object, flag); }

    FXShow* add(DisplayObject* object);

    FX* advance(FXRunContext& ctx, double dt) override;
    void finish(FXRunContext&) override { apply(); }
    void interrupt(FXRunContext&) override { apply(); }
    // The same flag and the same objects.
    FX* clone() override;

protected:
    void dispose() override { objects_.clear(); }

private:
    FXShow(DisplayObject* object, bool flag);

    void apply();

    bool flag_;
    std::vector<DisplayRef<DisplayObject>> objects_;
};

}  // namespace kestrel
