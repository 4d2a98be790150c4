#pragma once
// The Facebook application of this build: its id (sent to the auth service and compared with
// the application of linked Facebook identities) and the permissions it may request. One per
// process, absent until Initialize: on the web only when the page passes its settings.

#include <memory>
#include <string>
#include <vector>

#include "data/Value.h"

namespace kestrel {
class DeveloperData;
}

namespace match3 {

class FacebookAppInfo {
public:
    // From {"app-id": text, "approved-permissions": [texts]}. A missing or non-text id is
    // refused naming the key; a missing list is an empty one, and entries that are not texts
    // are refused naming their position.
    static void Initialize(const kestrel::Record& settings);
    // The settings; null until Initialize.
    static const FacebookAppInfo* Instance();
    // Tests: forgets the settings.
    static void Reset();

    FacebookAppInfo(std::string appId, std::vector<std::string> approved)
        : app_id(std::move(appId)), approved_(std::move(approved)) {}

    const std::string& get_appid() const { return app_id; }
    // In the automatic list (empty in this build) or the approved one.
    bool is_approved(const std::string& name) const;
    // The approved names, in the given order; with the developer flag "fb-dev" every name.
    std::vector<std::string> filter_permissions(const std::vector<std::string>& names) const;
    std::vector<std::string> filter_permissions(const std::vector<std::string>& names,
                                                const kestrel::DeveloperData& flags) const;

    // What an interactive login asks for: the approved part of ["user_friends"].
    std::vector<std::string> defaultLoginPermissions() const;

    const std::string app_id;

private:
    std::vector<std::string> approved_;
};

}  // namespace match3
