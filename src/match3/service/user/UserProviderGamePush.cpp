/*
 * Builds the record of a linked GamePush identity from its stored ids.
 */
#include "match3/service/user/UserProviderGamePush.h"

namespace match3 {

kestrel::Record UserProviderGamePush::write() const {
    return {{"type", "gamepush"}, {"project_id", projectID}, {"user_id", userID}};
}

}  // namespace match3
