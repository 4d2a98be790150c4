#pragma once
// What a storage entry hears of its load, through its relay: one outcome, a picture or not
// available, then the completion.

#include "display/texture/BitmapValue.h"

namespace match3 {

class IAvatarTargetListener {
public:
    virtual ~IAvatarTargetListener() = default;
    virtual void onAvatarImageReady(const kestrel::BitmapValuePtr& bitmap) = 0;
    virtual void onAvatarImageNotAvailable() = 0;
    virtual void onAvatarRequestCompleted() = 0;
};

}  // namespace match3
