#pragma once
// A field object drawn by one proxy view at a fixed sort layer; subclasses draw by overriding
// render. It has no primary view.

#include <cstdint>

#include "match3/game/field/object/FieldObject.h"
#include "match3/game/field/view/IObjectViewDelegate.h"

namespace match3 {

class ObjectViewProxy;

class SimpleFieldObject : public FieldObject, public IObjectViewDelegate {
public:
    // Draws nothing by default.
    void render(ObjectViewProxy& proxy, GameField* field, kestrel::Render2D& render) override;

    void prerender() override;
    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void destroy() override;

    // Null while the object is not initialised.
    ObjectViewProxy* view() const { return view_; }

protected:
    SimpleFieldObject() = default;

    // The field-object part, then a proxy view at the layer drawn by this object.
    void initializeSimpleObject(int32_t layer);
    void onOrderTokenChanged(OrderToken* token) override;
    void invalidateViewSorts() override;

private:
    ObjectViewProxy* view_ = nullptr;
};

}  // namespace match3
