#pragma once
// The object of an energy-cube or jam receiver. Its death effect depends on its type and on
// whether its score pickups were shown already. Its view is a RecieversView of its type.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverReciever;

class RecieverObject final : public CellLayerObject {
public:
    // A type other than energy cube and jam raises "unknown CoverReciever type" with nothing
    // made.
    static RecieverObject* Make(const CoverReciever& cover, int32_t flags);

    int32_t type() const { return type_; }
    // Sets the death effect of the cover's type; an unknown type raises "unknown CoverReciever
    // type destroyed" before any effect.
    void destroyReciever(const CoverReciever& cover);
    void dispose() override;
    std::string className() const override { return "match3::RecieverObject"; }

private:
    friend class kestrel::FreeList<RecieverObject>;
    RecieverObject() = default;
    ~RecieverObject() override = default;

    int32_t type_ = 0;
};

}  // namespace match3
