#pragma once
// The process-wide front of the run's VK connection: the cached own profile, one shared
// profile query and one shared friends query, whether the current account is the VK player,
// permissions, and the page's purchase notices passed to the scripts (OnVKUpdatePurchases)
// while a game model with a current account is bound.
//
// Operations that need the connection raise "no vk connection" without one.

#include <memory>
#include <string>

#include "match3/service/vk/IVKConnection.h"
#include "match3/service/vk/VKOwnProfile.h"

namespace match3 {

class IGameModel;

class VKManager : public IVKListener {
public:
    // Makes the process-wide manager for the connection (or none); with a connection it
    // listens to it and starts a profile query at once.
    static void InitializeInstance(std::shared_ptr<IVKConnection> connection);
    // Null before InitializeInstance.
    static VKManager* Instance();
    static void ResetForTesting();

    explicit VKManager(std::shared_ptr<IVKConnection> connection);
    ~VKManager() override;
    VKManager(const VKManager&) = delete;
    VKManager& operator=(const VKManager&) = delete;

    // The model whose scripts hear of purchases; it unbinds itself (null) before it goes.
    void bind_game_model(IGameModel* model) { model_ = model; }
    IGameModel* boundModel() const { return model_; }

    bool isAvailable() const { return connection_ != nullptr; }
    // A VKOwnProfile, or null when the query failed (logged) or the connection had none.
    kestrel::PromisePtr queryProfile();
    VKOwnProfile::Ptr getCurrentProfile() const { return profile_; }
    kestrel::PromisePtr login();
    // Drops the cached profile; false without a connection.
    bool logout();
    kestrel::PromisePtr queryFriends();
    kestrel::PromisePtr inviteFriends(const kestrel::ValueArray& preselect);
    bool isConnected(IGameModel& model) const;
    bool hasPermission(const std::string& name) const;
    // A boolean: whether the permission is granted after asking for it.
    kestrel::PromisePtr requestPermission(const std::string& name);

    void on_purchases_updated() override;

private:
    IVKConnection& connection() const;

    std::shared_ptr<IVKConnection> connection_;
    VKOwnProfile::Ptr profile_;
    kestrel::PromisePtr pendingProfile_;
    kestrel::PromisePtr pendingFriends_;
    IGameModel* model_ = nullptr;
    // Cleared when the manager goes, so that a query settling later does not reach it.
    std::shared_ptr<VKManager*> self_ = std::make_shared<VKManager*>(this);
};

}  // namespace match3
