#pragma once
// The top of an ice cream block, shown while its door is closed: one picture, which does not
// shake. Pooled.

#include <string>

#include "match3/game/field/object/SelfRenderObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class IceCreamTopObject final : public SelfRenderObject {
public:
    static constexpr double BaseOffsetX = 0;
    static constexpr double BaseOffsetY = -19;

    static IceCreamTopObject* Make(GameField& field);
    void dispose() override;
    std::string className() const override { return "match3::IceCreamTopObject"; }

protected:
    void renderSelf(int32_t id, GameField* field, kestrel::Render2D& render) override;

private:
    friend class kestrel::FreeList<IceCreamTopObject>;
    IceCreamTopObject() = default;
    ~IceCreamTopObject() override = default;

    bool disposed_ = false;
};

}  // namespace match3
