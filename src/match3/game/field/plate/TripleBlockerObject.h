#pragma once
// The field object of a triple blocker: a plate object with a triple-blocker view, pooled
// apart from plain plates.

#include <string>

#include "match3/game/field/plate/PlateObject.h"

namespace match3 {

class TripleBlockerView;

class TripleBlockerObject final : public PlateObject {
public:
    static TripleBlockerObject* Make(BorderTileRenderer& renderer, TripleBlockerView& view);

    // Null once the object is destroyed.
    TripleBlockerView* tripleView() const;
    void dispose() override;
    std::string className() const override { return "match3::TripleBlockerObject"; }

private:
    friend class kestrel::FreeList<TripleBlockerObject>;
    TripleBlockerObject() = default;
    ~TripleBlockerObject() override = default;
};

}  // namespace match3
