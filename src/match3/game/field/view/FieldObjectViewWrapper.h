#pragma once
// A display object that draws one field view outside the field's draw list (flying goal
// pieces, hint chips). The view is drawn in the wrapper's own display space, so it takes its
// place, scale and opacity from the wrapper: the wrapper never prerenders it and fixes its
// drawing matrix at the identity and its drawing opacity at 1. The view belongs to the
// wrapper (callers hand over a fresh clone or a freshly made view) and is given back with
// dispose() when the wrapper is disposed or freed.

#include "display/tree/DisplayObject.h"

namespace match3 {

class GameField;
class ObjectView;

class FieldObjectViewWrapper : public kestrel::DisplayObject {
public:
    // The view must not be null.
    FieldObjectViewWrapper(GameField* field, ObjectView* view);
    ~FieldObjectViewWrapper() override;

    GameField* field() const { return field_; }
    // Null once the wrapper is disposed.
    ObjectView* view() const { return view_; }

    void doOwnRender(kestrel::Render2D& render) override;
    bool hasOwnUpdate() const override { return true; }
    void doOwnUpdate(double dt) override;
    void dispose() override;

private:
    void releaseView();

    GameField* field_;
    ObjectView* view_;
};

}  // namespace match3
