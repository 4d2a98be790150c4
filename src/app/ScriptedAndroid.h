#pragma once
// What a developer build needs to run the whole program as the Android application on the
// scripted native half: the Android host's system record and the script read from its file.
// Functions the script does not answer answer null; they and every context opened are logged
// (sender "native-script").

#include <string>

#include "platform/SystemInfo.h"
#include "platform/headless/ScriptedNativeExtension.h"

namespace kestrel {

struct ScriptedAndroid {
    // The system record the Android application reports.
    static platform::SystemInfo System();
    // The script of the file; raises a kestrel::Error naming the file and, for a bad record,
    // the key.
    static platform::ScriptedNativeExtension::Script ReadScript(const std::string& file);
};

}  // namespace kestrel
