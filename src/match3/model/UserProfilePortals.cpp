// The display profiles of the web portals' own profiles.
#include "match3/model/UserProfile.h"

#include <algorithm>
#include <cctype>

#include "match3/service/gamepush/GamePushConnection.h"
#include "match3/service/my/MYConnection.h"
#include "match3/service/y8/Y8Profile.h"
#include "match3/service/yandex/YandexConnection.h"

namespace match3 {

namespace {

// An empty name counts as blank too, because all_of holds for an empty range. The characters are
// read as unsigned since isspace is undefined for negative values, which bytes of non-ASCII text
// are where char is signed.
bool Blank(const std::string& name) {
    return std::all_of(name.begin(), name.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

// Both ids share one prefix: network "y8", user id "7", picture "p.png" and name "Ann" give the
// avatar "y8:7:p.png" and the nickname "y8:7:Ann".
std::shared_ptr<UserProfile> Make(const char* network, const std::string& uid,
                                  const std::string& picture, const std::string& name) {
    const std::string prefix = std::string(network) + ":" + uid + ":";
    return std::make_shared<UserProfile>(prefix + picture, prefix + name);
}

}  // namespace

// There is no blank check here, unlike in the builders below: an empty name still gives a profile,
// with the nickname "my:<user id>:".
std::shared_ptr<UserProfile> UserProfile::FromMY(const MYOwnProfile* p) {
    return p ? Make("my", p->user_id, p->photo, p->name) : nullptr;
}

std::shared_ptr<UserProfile> UserProfile::FromYandex(const YandexProfile* p) {
    if (!p || Blank(p->name))
        return nullptr;
    return Make("yandex", p->get_player_id(), p->photo_large, p->name);
}

std::shared_ptr<UserProfile> UserProfile::FromY8(const Y8Profile* p) {
    if (!p || Blank(p->name))
        return nullptr;
    return Make("y8", p->user_id, p->photo_url, p->name);
}

std::shared_ptr<UserProfile> UserProfile::FromGamePush(const GamePushProfile* p) {
    if (!p || Blank(p->name))
        return nullptr;
    return Make("gamepush", p->userID, p->avatar, p->name);
}

}  // namespace match3
