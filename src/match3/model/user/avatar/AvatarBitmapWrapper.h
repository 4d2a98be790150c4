#pragma once
// An uncut avatar picture handed to the scripts (FetchAvatarImage, the selector's slots) and
// taken back by UploadAvatar. Its Lua type has no methods.

#include <memory>
#include <string>

#include "display/texture/BitmapValue.h"

namespace match3 {

class AvatarBitmapWrapper final : public kestrel::Object {
public:
    static constexpr const char* ClassName = "match3::AvatarBitmapWrapper";

    explicit AvatarBitmapWrapper(kestrel::BitmapValuePtr bitmap) : bitmap_(std::move(bitmap)) {}
    std::string className() const override { return ClassName; }
    const kestrel::BitmapValuePtr& getBitmap() const { return bitmap_; }

private:
    kestrel::BitmapValuePtr bitmap_;
};

}  // namespace match3
