#pragma once
// Where this run of the game is hosted: a web page, or an Android, iOS or desktop application.
// The four targets are fixed objects, compared by identity; every application is standalone,
// the web page is not.

#include <string>

namespace match3 {

struct HostTarget {
    static const HostTarget Web;
    static const HostTarget AndroidApp;
    static const HostTarget IOSApp;
    static const HostTarget DesktopApp;

    std::string id;
    bool standalone = false;

    bool isStandalone() const { return standalone; }
};

}  // namespace match3
