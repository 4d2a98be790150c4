/*
 * Defines the single instance of each target, whose addresses serve as its identity.
 */
#include "match3/service/HostTarget.h"

namespace match3 {

const HostTarget HostTarget::Web{"web", false};
const HostTarget HostTarget::AndroidApp{"android_app", true};
const HostTarget HostTarget::IOSApp{"ios_app", true};
const HostTarget HostTarget::DesktopApp{"desktop_app", true};

}  // namespace match3
