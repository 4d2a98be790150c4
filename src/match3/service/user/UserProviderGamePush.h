#pragma once
// A linked GamePush identity: record {"type": "gamepush", "project_id", "user_id"}.

#include <string>

#include "match3/service/user/UserProvider.h"

namespace match3 {

class UserProviderGamePush : public UserProvider {
public:
    UserProviderGamePush(std::string projectID, std::string userID)
        : projectID(std::move(projectID)), userID(std::move(userID)) {}

    const char* type() const override { return "gamepush"; }
    kestrel::Record write() const override;
    // Whether the profile the portal reports now (project and user id) is this identity.
    bool isCompatible(const std::string& profileProjectID, const std::string& profileUserID) const {
        return profileProjectID == projectID && profileUserID == userID;
    }

    std::string projectID;
    std::string userID;
};

}  // namespace match3
