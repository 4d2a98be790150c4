#pragma once
// One player account in memory: uid, private key, linked identities and the per-account
// services, made in this order: the save, the token holder, the cloud saver, the public-data
// saver and the daily challenge. Only the current account (between onRegistered and
// onUnregistered or dispose) writes itself to the local account record. The private key is
// a credential: it goes to the auth service and the local record only, never into a log.

#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/service/user/LoginResult.h"
#include "match3/service/user/UserInfo.h"

namespace match3 {

class Authorization;
class CloudSaver;
class Daily;
class IGameModel;
class Save;
class SavePublic;
class UserProfile;

class UserState : public std::enable_shared_from_this<UserState> {
public:
    // Use the static builders: the token holder needs the account's shared handle.
    UserState(IGameModel& model, std::string uid);
    ~UserState();
    UserState(const UserState&) = delete;
    UserState& operator=(const UserState&) = delete;

    // A new device account: 32 strong random bytes as 64 lower-case hex digits are the key,
    // the uid is the SHA-1 of the key text in lower-case hex. Not registered with the server
    // until a token is needed.
    static std::shared_ptr<UserState> CreateNewUser(IGameModel& model);
    static std::shared_ptr<UserState> FromLoginResult(IGameModel& model, const LoginResult& result);
    // The account of a local record; null when the record is missing or its "uid" or "pkey"
    // is missing or empty. A stored token that does not parse, or that names another
    // account, is dropped (the latter with a warning) and a new one is fetched on need.
    static std::shared_ptr<UserState> FromSharedObject(IGameModel& model,
                                                       const kestrel::Value& record);

    // Takes the result's key, identities and token, then writes the record while current.
    void updateFromLoginResult(const LoginResult& result);
    void updateInfo(UserInfo info);
    // Writes the local account record while the account is current; not awaited.
    void saveLocally();
    // Fills "uid", "pkey", "info" and "token" (null without a token).
    void saveToSharedObject(kestrel::Record& record) const;
    void onRegistered();
    void onUnregistered() { activeUser_ = false; }
    // Stops the account's services; it writes nothing more.
    void dispose();

    const std::string& getUID() const { return uid_; }
    const std::string& getPKey() const { return pkey_; }
    bool isActiveUser() const { return activeUser_; }
    // The scripts' model.mm.get_rating(ThePlayer), protected; 0 when it fails.
    int64_t getRating() const;

    Authorization& auth() { return *auth_; }
    // The account's save coordinator and the cloud saver beside it.
    Save& save() { return *save_; }
    CloudSaver& cloudSave() { return *cloudSave_; }
    // The upload of the account's public data, and its daily challenge queues.
    SavePublic& savePublic() { return *savePublic_; }
    Daily& daily() { return *daily_; }
    IGameModel& model() { return model_; }

    UserInfo info;
    // The profile of the outside identity used to log in or to link; possibly none. The
    // account itself never reads it.
    std::shared_ptr<UserProfile> defaultProfile;

private:
    void makeServices();

    IGameModel& model_;
    std::string uid_;
    std::string pkey_;
    std::unique_ptr<Save> save_;
    std::unique_ptr<Authorization> auth_;
    std::unique_ptr<CloudSaver> cloudSave_;
    std::unique_ptr<SavePublic> savePublic_;
    std::unique_ptr<Daily> daily_;
    bool activeUser_ = false;
};

}  // namespace match3
