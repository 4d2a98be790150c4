#include "match3/service/user/UserProviderApp.h"

namespace match3 {

kestrel::Record UserProviderApp::write() const {
    return {{"type", keys_.type}, {keys_.appKey, appid}, {keys_.uidKey, uid}};
}

}  // namespace match3
