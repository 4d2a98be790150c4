#pragma once
// The shape shared by the two jewel boxes: kinds interned by exact colour and jewel count
// (0 to Kind::MaxCount) on the jewel layer, storing "count", then "color" (the colour id).
// Kind is the concrete box, which names its id as ID and answers its own extent.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "error/Error.h"
#include "match3/level/Color.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverType.h"
#include "serialize/IStore.h"

namespace match3 {

template <class Kind>
class CoverTypeJewelBox : public CoverType {
public:
    // Fails with the error "invalid jewel count " and the value for a count outside its range,
    // then with "invalid non-exact color " and the colour's name for a colour that is not
    // exact.
    static const Kind& Get(const Color& color, int32_t count) {
        if (count < 0 || count > Kind::MaxCount)
            throw kestrel::Error("invalid jewel count " + std::to_string(count));
        if (!color.is_exact())
            throw kestrel::Error("invalid non-exact color " + std::string(color.getName()));
        static auto* table = new std::vector<const Kind*>();
        const auto slot = static_cast<size_t>(color.get_index() * (Kind::MaxCount + 1) + count);
        if (table->size() <= slot)
            table->resize(slot + 1, nullptr);
        if (!(*table)[slot])
            (*table)[slot] = new Kind(color, count);
        return *(*table)[slot];
    }

    const Color& color() const { return *color_; }
    int32_t count() const { return count_; }
    int32_t getLayer() const override { return CoverLayer::Jewel; }

protected:
    CoverTypeJewelBox(const Color& color, int32_t count)
        : CoverType(Kind::ID), color_(&color), count_(count) {}
    void storeData(kestrel::IStore& store) const override {
        store.storeInt("count", count_);
        store.storeInt("color", color_->id);
    }

private:
    const Color* color_;
    int32_t count_;
};

}  // namespace match3
