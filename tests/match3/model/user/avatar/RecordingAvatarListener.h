#pragma once
// A listener that writes down what one avatar request reports, in order: "image WxH",
// "not available", "completed".

#include <memory>
#include <string>
#include <vector>

#include "match3/model/user/avatar/IAvatarListener.h"

namespace match3 {

using AvatarEvents = std::vector<std::string>;
// What a request that ends without a picture reports.
inline const AvatarEvents NotAvailable{"not available", "completed"};

class RecordingAvatarListener : public IAvatarListener {
public:
    void onAvatarImageReady(const kestrel::BitmapValuePtr& picture) override {
        image = picture;
        events.push_back("image " + std::to_string(picture->bitmap.width) + "x" +
                         std::to_string(picture->bitmap.height));
    }
    void onAvatarImageNotAvailable() override { events.push_back("not available"); }
    void onAvatarRequestCompleted() override { events.push_back("completed"); }

    std::vector<std::string> events;
    kestrel::BitmapValuePtr image;
};

}  // namespace match3
