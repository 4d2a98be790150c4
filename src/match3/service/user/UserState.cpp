/*
 * Builds a player account from a fresh key, a login result or a local record, and rewrites the
 * local record as the account changes. The constructor wires up the services, which receive a
 * reference to the account; the builders fill in key, identities and token afterwards. Writes go
 * through saveLocally, which does nothing until onRegistered marks the account current. dispose
 * clears that mark and then stops the services in a fixed order.
 */
#include "match3/service/user/UserState.h"

#include <cmath>
#include <limits>

#include "crypto/SHA1.h"
#include "log/Logger.h"
#include "lua/LuaContext.h"
#include "match3/service/auth/AuthToken.h"
#include "match3/service/auth/Authorization.h"
#include "match3/service/auth/ILocalAuthStorage.h"
#include "match3/service/daily/Daily.h"
#include "match3/service/save/CloudSaver.h"
#include "match3/service/save/Save.h"
#include "match3/service/save/SavePublic.h"
#include "match3/service/user/IGameModel.h"
#include "platform/Platform.h"

namespace match3 {

namespace {

constexpr size_t KeyBytes = 32;

// Each byte gives two digits, high half first: 0x0a becomes "0a", so KeyBytes random bytes make a
// 64-character key.
std::string LowerHex(const std::vector<uint8_t>& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// A non-empty text under the key; none otherwise.
const std::string* NonEmptyText(const kestrel::Record& record, const char* key) {
    const kestrel::Value* value = record.find(key);
    if (!value || !value->isString() || value->asString().empty())
        return nullptr;
    return &value->asString();
}

// The stored token of a record, when it parses and was issued for the record's account.
AuthToken::Ptr StoredToken(const kestrel::Record& record, const std::string& uid,
                           const std::string& pkey) {
    const kestrel::Value* text = record.find("token");
    if (!text || !text->isString())
        return nullptr;
    AuthToken::Ptr token;
    try {
        token = AuthToken::Parse(text->asString(), pkey);
    } catch (const std::exception&) {
        // A token that fails to parse counts as no token, so a damaged one does not stop the
        // account from loading.
        return nullptr;
    }
    if (!token->namesAccount(uid)) {
        kestrel::Log.warning("auth",
                             "Stored token belongs to another account than uid=$(uid); dropped",
                             kestrel::Record{{"uid", uid}});
        return nullptr;
    }
    return token;
}

// Cuts toward zero, so 12.9 gives 12 and -12.9 gives -12; NaN or a value that is no number gives
// 0.
int64_t ToInteger(const kestrel::Value& value) {
    if (!value.isNumber() || std::isnan(value.asNumber()))
        return 0;
    const double cut = std::trunc(value.asNumber());
    // As a double this literal rounds up to 2^63, one more than int64_t can hold. Hence the >=
    // below: the cast at the end is undefined for values out of range, so they are clamped first.
    constexpr double limit = 9223372036854775807.0;
    if (cut >= limit)
        return std::numeric_limits<int64_t>::max();
    if (cut <= -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(cut);
}

}  // namespace

// The order matters: the cloud saver is handed *save_, so the save must exist before it. While the
// services are built only uid_ is set; pkey_ is still empty.
UserState::UserState(IGameModel& model, std::string uid) : model_(model), uid_(std::move(uid)) {
    save_ = std::make_unique<Save>(model_, *this);
    auth_ = std::make_unique<Authorization>(model_, *this);
    cloudSave_ = std::make_unique<CloudSaver>(model_.saveService(), *this, *save_);
    savePublic_ = std::make_unique<SavePublic>(model_.saveService(), *this);
    daily_ = std::make_unique<Daily>(model_, *this);
}

// Defined here because the unique_ptr members need the complete service types to delete them, and
// the header only declares those.
UserState::~UserState() = default;

std::shared_ptr<UserState> UserState::CreateNewUser(IGameModel& model) {
    std::string pkey = LowerHex(kestrel::platform::Platform::random().secureBytes(KeyBytes));
    // The digest covers the hex text, not the raw bytes, and is taken before the key is moved
    // away.
    auto user = std::make_shared<UserState>(model, kestrel::SHA1::hexDigest(pkey));
    user->pkey_ = std::move(pkey);
    return user;
}

std::shared_ptr<UserState> UserState::FromLoginResult(IGameModel& model,
                                                      const LoginResult& result) {
    auto user = std::make_shared<UserState>(model, result.uid);
    // The new account is not current yet, so the saves inside this call write nothing.
    user->updateFromLoginResult(result);
    return user;
}

std::shared_ptr<UserState> UserState::FromSharedObject(IGameModel& model,
                                                       const kestrel::Value& record) {
    if (!record.isRecord())
        return nullptr;
    const kestrel::Record& fields = *record.asRecord();
    const std::string* uid = NonEmptyText(fields, "uid");
    const std::string* pkey = NonEmptyText(fields, "pkey");
    if (!uid || !pkey)
        return nullptr;
    auto user = std::make_shared<UserState>(model, *uid);
    user->pkey_ = *pkey;
    const kestrel::Value* info = fields.find("info");
    user->info = UserInfo::Parse(info ? *info : kestrel::Value());
    // The token goes straight to the holder, without a save: the data has just come from a record.
    if (AuthToken::Ptr token = StoredToken(fields, *uid, *pkey))
        user->auth_->setToken(token);
    return user;
}

void UserState::updateFromLoginResult(const LoginResult& result) {
    pkey_ = result.pkey;
    // updateInfo saves too, with the previous token still in place; the saveLocally at the end
    // writes the record again with the new one.
    updateInfo(result.info);
    auth_->setToken(result.token);
    saveLocally();
}

void UserState::updateInfo(UserInfo newInfo) {
    info = std::move(newInfo);
    saveLocally();
}

void UserState::saveLocally() {
    // A null storage covers both cases: the account is not current, or the model has no local
    // storage.
    ILocalAuthStorage* storage = activeUser_ ? model_.localAuth() : nullptr;
    if (!storage)
        return;
    kestrel::Record record;
    saveToSharedObject(record);
    storage->saveState(record);
}

void UserState::saveToSharedObject(kestrel::Record& record) const {
    record.set("uid", uid_);
    record.set("pkey", pkey_);
    record.set("info", info.write());
    const AuthToken::Ptr& token = auth_->getToken();
    record.set("token", token ? kestrel::Value(token->serialize()) : kestrel::Value(nullptr));
}

void UserState::onRegistered() {
    activeUser_ = true;
    saveLocally();
}

void UserState::dispose() {
    // Cleared first, so a saveLocally call made while the services stop writes nothing.
    activeUser_ = false;
    // The cloud saver stops first, so that no commit or read of it meets the token that the
    // holder's end drops; the save then writes its last change locally, which needs no token.
    // The daily records still pending are rejected before the token holder ends.
    cloudSave_->dispose();
    save_->dispose();
    savePublic_->dispose();
    daily_->dispose();
    auth_->dispose();
}

int64_t UserState::getRating() const {
    kestrel::LuaContext* lua = model_.lua();
    if (!lua)
        return 0;
    // The height is remembered so that setTop below removes whatever the steps in between left on
    // the stack.
    const int top = lua->getTop();
    lua->getGlobal("model");
    // Walks from model to mm to get_rating. A missing step pushes nil instead of indexing a
    // non-table, so the failure surfaces in the protected call and not here.
    for (const char* field : {"mm", "get_rating"}) {
        if (lua->isTable(-1))
            lua->getField(-1, field);
        else
            lua->pushNil();
    }
    lua->getGlobal("ThePlayer");
    int64_t rating = 0;
    // Calls get_rating with ThePlayer as its one argument; a negative status means failure and
    // leaves the rating at 0.
    if (lua->pcall(1, 1, std::string("model.") + "mm" + "." + "get_rating" + "()") >= 0)
        rating = ToInteger(lua->toValue(-1));
    lua->setTop(top);
    return rating;
}

}  // namespace match3
