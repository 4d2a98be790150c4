#pragma once
// The status of each permission the player gave a network's application, by name; a name not
// in the map counts as not granted. The VK connection keeps its permissions the same way.

#include <map>
#include <string>

namespace match3 {

struct FacebookPermissionStatus {
    const char* id;

    static const FacebookPermissionStatus Granted;
    static const FacebookPermissionStatus Declined;
    static const FacebookPermissionStatus NotGranted;
    static const FacebookPermissionStatus Expired;

    // The status of the id: NotGranted for an empty id; any text but the four raises
    // "invalid permission status '<id>'".
    static const FacebookPermissionStatus& Get(const std::string& id);

    explicit constexpr FacebookPermissionStatus(const char* id) : id(id) {}
    FacebookPermissionStatus(const FacebookPermissionStatus&) = delete;
    FacebookPermissionStatus& operator=(const FacebookPermissionStatus&) = delete;
};

class FacebookPermissions {
public:
    static constexpr const char* USER_FRIENDS = "user_friends";

    void set(const std::string& name, const FacebookPermissionStatus& status) {
        statuses_[name] = &status;
    }
    const FacebookPermissionStatus& get(const std::string& name) const;
    bool isGranted(const std::string& name) const {
        return &get(name) == &FacebookPermissionStatus::Granted;
    }
    bool empty() const { return statuses_.empty(); }
    size_t size() const { return statuses_.size(); }
    const std::map<std::string, const FacebookPermissionStatus*>& entries() const {
        return statuses_;
    }

private:
    std::map<std::string, const FacebookPermissionStatus*> statuses_;
};

}  // namespace match3
