#pragma once
// The receiver of one avatar request: at most one of the picture or its absence, then the
// completion exactly once; nothing follows the completion.

#include "display/texture/BitmapValue.h"

namespace match3 {

class IAvatarListener {
public:
    virtual ~IAvatarListener() = default;
    // The decoded picture, premultiplied BGRA of any size, not yet cut. The receiver may keep
    // it; the sender may still read it after the call returns.
    virtual void onAvatarImageReady(const kestrel::BitmapValuePtr& image) = 0;
    virtual void onAvatarImageNotAvailable() = 0;
    virtual void onAvatarRequestCompleted() = 0;
};

}  // namespace match3
