#include "match3/service/user/UserLoader.h"

#include "match3/service/user/IGameModel.h"
#include "match3/service/user/UserState.h"

namespace match3 {

using kestrel::Promise;
using kestrel::PromisePtr;
using kestrel::Value;

namespace {
PromisePtr NotBuilt() {
    return Promise::Reject(Value(std::string("not built yet")));
}
}  // namespace

UserLoader::UserLoader(IGameModel& model) : model_(model) {}

PromisePtr UserLoader::loadCurrentUser() {
    return NotBuilt();
}
PromisePtr UserLoader::loadLocalUser() {
    return NotBuilt();
}
PromisePtr UserLoader::tryVerifyUserAuth(const std::shared_ptr<UserState>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loginWithPKey(const std::string&, const std::string&) {
    return NotBuilt();
}
PromisePtr UserLoader::loginWithToken(const std::string&) {
    return NotBuilt();
}
PromisePtr UserLoader::loginWithTempkey(const std::string&) {
    return NotBuilt();
}
PromisePtr UserLoader::loginFBUser(bool) {
    return NotBuilt();
}
PromisePtr UserLoader::loginFBUserWithProfile(const std::shared_ptr<FacebookOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loginOKUser(bool) {
    return NotBuilt();
}
PromisePtr UserLoader::loginVKUser(bool) {
    return NotBuilt();
}
PromisePtr UserLoader::loginYandexUser(const LocalUid&, bool) {
    return NotBuilt();
}
PromisePtr UserLoader::loginGamePushUser(const LocalUid&, bool) {
    return NotBuilt();
}
PromisePtr UserLoader::loginY8User(const LocalUid&, bool) {
    return NotBuilt();
}
PromisePtr UserLoader::loginY8UserWithProfile(const std::shared_ptr<Y8Profile>&, const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loginGoogleUser(const LocalUid&, bool) {
    return NotBuilt();
}
PromisePtr UserLoader::loginGoogleUserWithProfile(const std::shared_ptr<GoogleProfile>&,
                                                  const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loginFBUserWithAnotherApp(const std::shared_ptr<FacebookOwnProfile>&,
                                                 const std::string&) {
    return NotBuilt();
}
PromisePtr UserLoader::getUserFromFBProfile(const std::shared_ptr<FacebookOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::getUserFromVKProfile(const std::shared_ptr<VKOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::getUserFromOKProfile(const std::shared_ptr<OKOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::getUserFromMYProfile(const std::shared_ptr<MYOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::getUserFromYandexProfile(const std::shared_ptr<YandexProfile>&,
                                                const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::getUserFromGamePushProfile(const std::shared_ptr<GamePushProfile>&,
                                                  const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::getUserFromY8Profile(const std::shared_ptr<Y8Profile>&, const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::getUserFromGoogleProfile(const std::shared_ptr<GoogleProfile>&,
                                                const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromFB(const std::shared_ptr<FacebookOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromOK(const std::shared_ptr<OKOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromVK(const std::shared_ptr<VKOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromMY(const std::shared_ptr<MYOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromYandex(const std::shared_ptr<YandexProfile>&, const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromY8(const std::shared_ptr<Y8Profile>&, const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromGamePush(const std::shared_ptr<GamePushProfile>&,
                                            const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromFBProfile(const std::shared_ptr<FacebookOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromOKProfile(const std::shared_ptr<OKOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromVKProfile(const std::shared_ptr<VKOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromMYProfile(const std::shared_ptr<MYOwnProfile>&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromYandexProfile(const std::shared_ptr<YandexProfile>&,
                                                 const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromY8Profile(const std::shared_ptr<Y8Profile>&, const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromGamePushProfile(const std::shared_ptr<GamePushProfile>&,
                                                   const LocalUid&) {
    return NotBuilt();
}
PromisePtr UserLoader::loadUserFromGoogleProfile(const std::shared_ptr<GoogleProfile>&,
                                                 const LocalUid&) {
    return NotBuilt();
}

void UserLoader::saveToSharedObject(const UserState&) {}
void UserLoader::clearSharedObject() {}
void UserLoader::dispose() {
    *disposed_ = true;
}

}  // namespace match3
