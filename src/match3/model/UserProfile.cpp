/*
 * Turns the own profile of each social network into the game's display profile and tells listeners
 * when a nickname or avatar changes. FromSocial picks the converter by the runtime type of the
 * profile, and most converters build their texts through Joined. The stored avatar and nickname
 * begin with the network's tag and the user's id, so equal names from two networks stay distinct.
 * Both setters report through changed, and only when the value differs.
 */
#include "match3/model/UserProfile.h"

#include <algorithm>
#include <cctype>

#include "match3/service/facebook/FacebookOwnProfile.h"
#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/google/GoogleProfile.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/ok/OKOwnProfile.h"
#include "match3/service/vk/VKOwnProfile.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"
#include "utils/Utf16.h"

namespace match3 {

namespace {

// An empty name counts as blank too, as all_of holds for an empty range. The bytes are taken as
// unsigned char because isspace is undefined for the negative values that UTF-8 bytes can have as
// plain char.
bool Blank(const std::string& name) {
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// The avatar comes first and the nickname second. For network vk, uid 42, picture p.png and name
// Ann they are "vk:42:p.png" and "vk:42:Ann".
std::shared_ptr<UserProfile> Joined(const char* network, const std::string& uid,
                                    const std::string& picture, const std::string& name) {
    const std::string prefix = std::string(network) + ":" + uid + ":";
    return std::make_shared<UserProfile>(prefix + picture, prefix + name);
}

}  // namespace

void UserProfile::setNickname(std::string nickname) {
    if (nickname == nickname_)
        return;
    // Stored before the listeners are told, so one that reads the profile in its call finds the
    // new value.
    nickname_ = std::move(nickname);
    changed("nickname");
}

void UserProfile::setAvatar(std::string avatar) {
    if (avatar == avatar_)
        return;
    avatar_ = std::move(avatar);
    changed("avatar");
}

void UserProfile::subscribe(const Listener& listener) {
    // An empty listener is ignored, and one already in the list is not added again, so it is told
    // once per change and a single unsubscribe removes it.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void UserProfile::unsubscribe(const Listener& listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void UserProfile::changed(const char* field) {
    // A listener may unsubscribe while it is told.
    const std::vector<Listener> listeners = listeners_;
    // Walking the copy means that a listener removed during the round is still told this time, and
    // one added during it waits for the next change.
    for (const Listener& listener : listeners)
        (*listener)(*this, field);
}

std::shared_ptr<UserProfile> UserProfile::FromFB(const FacebookOwnProfile* profile) {
    if (!profile)
        return nullptr;
    // The first 15 code points: a character outside the basic plane (an emoji) is two UTF-16
    // units, and cutting between them would leave half a character in the nickname.
    const std::u16string name = kestrel::Utf16::FromUtf8(profile->name);
    size_t end = 0;
    // Counts code points while end counts UTF-16 units: 14 letters followed by an emoji are 15
    // points, and end stops at 16.
    for (int points = 0; points < 15 && end < name.size(); ++points) {
        // A pair needs a high unit with a low unit after it. The length test keeps the look ahead
        // inside the text, and a lone half counts as one point.
        const bool pair = name[end] >= 0xd800 && name[end] <= 0xdbff && end + 1 < name.size() &&
                          name[end + 1] >= 0xdc00 && name[end + 1] <= 0xdfff;
        end += pair ? 2 : 1;
    }
    const std::string shortName = kestrel::Utf16::ToUtf8(std::u16string_view(name).substr(0, end));
    // The avatar is the tag and uid alone, with no picture in it.
    return std::make_shared<UserProfile>("fb:" + profile->uid,
                                         "fb:" + profile->uid + ":" + shortName);
}

std::shared_ptr<UserProfile> UserProfile::FromVK(const VKOwnProfile* p) {
    return p ? Joined("vk", p->user_id, p->photo, p->name) : nullptr;
}

std::shared_ptr<UserProfile> UserProfile::FromOK(const OKOwnProfile* p) {
    return p ? Joined("ok", p->user_id, p->photo, p->name) : nullptr;
}

std::shared_ptr<UserProfile> UserProfile::FromMY(const MYOwnProfile* p) {
    return p ? Joined("my", p->user_id, p->photo, p->name) : nullptr;
}

std::shared_ptr<UserProfile> UserProfile::FromYandex(const YandexProfile* p) {
    // A name that is empty or only spaces gives no profile at all, as for Y8, Google and GamePush
    // below.
    if (!p || Blank(p->name))
        return nullptr;
    return Joined("yandex", p->get_player_id(), p->photo_large, p->name);
}

std::shared_ptr<UserProfile> UserProfile::FromY8(const Y8Profile* p) {
    if (!p || Blank(p->name))
        return nullptr;
    return Joined("y8", p->user_id, p->photo_url, p->name);
}

std::shared_ptr<UserProfile> UserProfile::FromGoogle(const GoogleProfile* p) {
    if (!p || Blank(p->name))
        return nullptr;
    return Joined("google", p->user_id, p->photo_url, p->name);
}

std::shared_ptr<UserProfile> UserProfile::FromGamePush(const GamePushProfile* p) {
    if (!p || Blank(p->name))
        return nullptr;
    return Joined("gamepush", p->userID, p->avatar, p->name);
}

// A null profile fails every cast and gives null at the end, as does a profile of a type not
// listed here. A new network needs its own branch.
std::shared_ptr<UserProfile> UserProfile::FromSocial(const SocialProfile* profile) {
    if (auto fb = dynamic_cast<const FacebookOwnProfile*>(profile))
        return FromFB(fb);
    if (auto vk = dynamic_cast<const VKOwnProfile*>(profile))
        return FromVK(vk);
    if (auto ok = dynamic_cast<const OKOwnProfile*>(profile))
        return FromOK(ok);
    if (auto my = dynamic_cast<const MYOwnProfile*>(profile))
        return FromMY(my);
    if (auto yandex = dynamic_cast<const YandexProfile*>(profile))
        return FromYandex(yandex);
    if (auto y8 = dynamic_cast<const Y8Profile*>(profile))
        return FromY8(y8);
    if (auto google = dynamic_cast<const GoogleProfile*>(profile))
        return FromGoogle(google);
    if (auto gamepush = dynamic_cast<const GamePushProfile*>(profile))
        return FromGamePush(gamepush);
    return nullptr;
}

}  // namespace match3
