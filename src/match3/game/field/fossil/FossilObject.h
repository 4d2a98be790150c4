#pragma once
// The field object of a buried fossil: it owns its fossil view, its primary view. Pooled.

#include <string>

#include "match3/game/field/object/FieldObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class FossilView;

class FossilObject final : public FieldObject {
public:
    static FossilObject* Make(FossilView& view);

    // Null once the object is destroyed.
    FossilView* view() const { return view_; }
    ObjectView* primaryView() const override;

    void onAddedToField(GameField& field) override;
    void onRemovedFromField() override;
    void prerender() override;
    // The base, then the view is disposed.
    void destroy() override;
    void dispose() override;
    std::string className() const override { return "match3::FossilObject"; }

protected:
    void onOrderTokenChanged(OrderToken* token) override;

private:
    friend class kestrel::FreeList<FossilObject>;
    FossilObject() = default;
    ~FossilObject() override = default;

    FossilView* view_ = nullptr;
};

}  // namespace match3
