#pragma once
// The VK application settings of the run: one per process, only on the VK portal and in the
// Android app. Built from {"app-id", "test-mode"}: the page parameter "vk_app" or the VK entry
// of the environment configuration.

#include <string>

#include "data/Value.h"

namespace match3 {

class VKAppInfo {
public:
    // Null until Initialize.
    static VKAppInfo* Instance();
    // "app-id" must be a text of decimal digits; a "test-mode" that is no boolean counts as
    // false. Raises naming the key; a failed call leaves the settings as they were.
    static void Initialize(const kestrel::Value& settings);
    static void ResetForTesting();

    std::string app_id;
    // Purchase lookups ask for the application's test orders.
    bool test_mode = false;
    bool allow_inapps = true;
};

}  // namespace match3
