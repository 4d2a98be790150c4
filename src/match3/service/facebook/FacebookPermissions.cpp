/*
 * Defines the four status objects and the look-ups that hand out references to them; statuses are
 * compared by address, so each must exist just once.
 */
#include "match3/service/facebook/FacebookPermissions.h"

#include "error/Error.h"

namespace match3 {

// The constexpr constructor makes these constant-initialized, so they are ready before any dynamic
// initializer runs.
const FacebookPermissionStatus FacebookPermissionStatus::Granted{"granted"};
const FacebookPermissionStatus FacebookPermissionStatus::Declined{"declined"};
const FacebookPermissionStatus FacebookPermissionStatus::NotGranted{"not_granted"};
const FacebookPermissionStatus FacebookPermissionStatus::Expired{"expired"};

const FacebookPermissionStatus& FacebookPermissionStatus::Get(const std::string& id) {
    if (id.empty())
        return NotGranted;
    // The text must match exactly: "granted" is found, "Granted" raises.
    for (const FacebookPermissionStatus* status : {&Granted, &Declined, &NotGranted, &Expired})
        if (id == status->id)
            return *status;
    throw kestrel::Error("invalid permission status '" + id + "'");
}

const FacebookPermissionStatus& FacebookPermissions::get(const std::string& name) const {
    auto found = statuses_.find(name);
    return found == statuses_.end() ? FacebookPermissionStatus::NotGranted : *found->second;
}

}  // namespace match3
