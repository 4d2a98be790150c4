#pragma once
// A decoded bitmap carried in a promise's value.

#include <memory>

#include "data/Value.h"
#include "render/Bitmap.h"

namespace kestrel {

class BitmapValue : public Object {
public:
    explicit BitmapValue(Bitmap b) : bitmap(std::move(b)) {}
    std::string className() const override { return "kestrel::BitmapValue"; }
    Bitmap bitmap;
};

using BitmapValuePtr = std::shared_ptr<BitmapValue>;

}  // namespace kestrel
