#pragma once
// The process-wide front of the run's OK connection: the cached own profile, one shared
// profile query and one shared friends query, whether the current account is the OK player,
// and the page's purchase notices passed to the scripts (OnOKUpdatePurchases)
// while a game model with a current account is bound.
//
// Operations that need the connection raise "no ok connection" without one.

#include <memory>
#include <string>

#include "match3/service/ok/IOKConnection.h"
#include "match3/service/ok/OKOwnProfile.h"

namespace match3 {

class IGameModel;

class OKManager : public IOKListener {
public:
    // Makes the process-wide manager for the connection (or none); with a connection it
    // listens to it and starts a profile query at once.
    static void InitializeInstance(std::shared_ptr<IOKConnection> connection);
    // Null before InitializeInstance.
    static OKManager* Instance();
    static void ResetForTesting();

    explicit OKManager(std::shared_ptr<IOKConnection> connection);
    ~OKManager() override;
    OKManager(const OKManager&) = delete;
    OKManager& operator=(const OKManager&) = delete;

    // The model whose scripts hear of purchases; it unbinds itself (null) before it goes.
    void bind_game_model(IGameModel* model) { model_ = model; }
    IGameModel* boundModel() const { return model_; }

    bool isAvailable() const { return connection_ != nullptr; }
    // A OKOwnProfile, or null when the query failed (logged) or the connection had none.
    kestrel::PromisePtr queryProfile();
    OKOwnProfile::Ptr getCurrentProfile() const { return profile_; }
    kestrel::PromisePtr login();
    // Drops the cached profile; false without a connection.
    bool logout();
    kestrel::PromisePtr queryFriends();
    kestrel::PromisePtr inviteFriends(const kestrel::ValueArray& preselect);
    bool isConnected(IGameModel& model) const;
    void on_purchases_updated() override;
    void on_profile_updated(const std::shared_ptr<OKOwnProfile>& profile) override {
        profile_ = profile;
    }

private:
    IOKConnection& connection() const;

    std::shared_ptr<IOKConnection> connection_;
    OKOwnProfile::Ptr profile_;
    kestrel::PromisePtr pendingProfile_;
    kestrel::PromisePtr pendingFriends_;
    IGameModel* model_ = nullptr;
    // Cleared when the manager goes, so that a query settling later does not reach it.
    std::shared_ptr<OKManager*> self_ = std::make_shared<OKManager*>(this);
};

}  // namespace match3
