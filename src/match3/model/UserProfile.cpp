#include "match3/model/UserProfile.h"

#include <algorithm>

#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/google/GoogleProfile.h"
#include "utils/Utf16.h"

namespace match3 {

namespace {

bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

}  // namespace

std::shared_ptr<UserProfile> UserProfile::FromFB(const FacebookOwnProfile* profile) {
    if (!profile)
        return nullptr;
    const std::u16string name = kestrel::Utf16::FromUtf8(profile->name);
    const std::string shortName = kestrel::Utf16::ToUtf8(std::u16string_view(name).substr(0, 15));
    return std::make_shared<UserProfile>("fb:" + profile->uid,
                                         "fb:" + profile->uid + ":" + shortName);
}

std::shared_ptr<UserProfile> UserProfile::FromGoogle(const GoogleProfile* profile) {
    if (!profile || Blank(profile->name))
        return nullptr;
    const std::string prefix = "google:" + profile->user_id + ":";
    return std::make_shared<UserProfile>(prefix + profile->photo_url, prefix + profile->name);
}

std::shared_ptr<UserProfile> UserProfile::FromSocial(const SocialProfile* profile) {
    if (auto fb = dynamic_cast<const FacebookOwnProfile*>(profile))
        return FromFB(fb);
    if (auto google = dynamic_cast<const GoogleProfile*>(profile))
        return FromGoogle(google);
    if (auto vk = dynamic_cast<const VKOwnProfile*>(profile))
        return FromVK(vk);
    if (auto ok = dynamic_cast<const OKOwnProfile*>(profile))
        return FromOK(ok);
    return nullptr;
}

}  // namespace match3
