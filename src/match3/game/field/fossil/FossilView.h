#pragma once
// The views of buried fossils, at the layer Fossil. FossilViewDefault draws the catalogue's
// picture of the fossil's type (by the type's index; the fallback past the catalogue's
// pictures) and keeps the fossil's rotation. Pooled.
// Not drawn yet: the turn of a rotated fossil, which comes with the fossil views' own work.

#include <cstdint>

#include "match3/game/field/view/ObjectView.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class Fossil;
class FossilRotation;
class FossilType;

class FossilView : public ObjectView {
public:
    const Fossil* fossil() const { return fossil_; }

protected:
    FossilView() = default;
    void initializeFossilView(const Fossil& fossil);

private:
    const Fossil* fossil_ = nullptr;
};

class FossilViewDefault final : public FossilView {
public:
    static FossilViewDefault* Make(const FossilType& type, const Fossil& fossil,
                                   const FossilRotation* rotation);

    const FossilType& type() const { return *type_; }
    const FossilRotation* rotation() const { return rotation_; }

    void doOwnRender(GameField* field, kestrel::Render2D& render) override;
    ObjectView* clone() const override;
    void dispose() override;

private:
    friend class kestrel::FreeList<FossilViewDefault>;
    FossilViewDefault() = default;
    ~FossilViewDefault() override = default;

    const FossilType* type_ = nullptr;
    const FossilRotation* rotation_ = nullptr;
};

}  // namespace match3
