#pragma once
// The OK application settings of the run: the page parameter "ok_app" on the OK portal, the
// OK entry of the environment configuration in the Android app.

#include <string>

#include "data/Value.h"

namespace match3 {

class OKAppInfo {
public:
    // Null until Initialize.
    static OKAppInfo* Instance();
    // "app-id" must be a text; a "public-key" that is no text counts as none (only the
    // extension uses it). Raises naming the key; a failed call leaves the settings as they were.
    static void Initialize(const kestrel::Value& settings);
    static void ResetForTesting();

    std::string app_id;
    std::string public_key;
};

}  // namespace match3
