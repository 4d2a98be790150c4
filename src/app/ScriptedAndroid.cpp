/*
 * Builds the two inputs of a scripted Android run. The system record starts from the real host's
 * values and overrides a few of them. The script is parsed from the whole file, then given two
 * callbacks that only log.
 */
#include "app/ScriptedAndroid.h"

#include <fstream>
#include <sstream>

#include "ane/utils/NativeScriptReader.h"
#include "error/Error.h"
#include "log/Logger.h"

namespace kestrel {

platform::SystemInfo ScriptedAndroid::System() {
    // Fields not assigned below keep the values of the machine the build runs on.
    platform::SystemInfo info = platform::SystemInfo::Current();
    info.playerType = "Mobile";
    info.osText = "Android 14";
    info.versionText = "AND 51,1,3,10";
    info.screenDpi = 420;
    return info;
}

platform::ScriptedNativeExtension::Script ScriptedAndroid::ReadScript(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw Error(file + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    platform::ScriptedNativeExtension::Script script;
    try {
        script = NativeScriptReader::Read(text.str());
    } catch (const std::exception& e) {
        // The parser sees only the text, so the file's name is put in front of its message here.
        throw Error(file + ": " + e.what());
    }
    script.unscripted = [](const std::string& context, const std::string& function) {
        Log.info("native-script",
                 "Unscripted native function $(function) of '$(context)' answered null",
                 Record{{"function", function}, {"context", context}});
    };
    script.opened = [](const std::string& context) {
        Log.info("native-script", "Context '$(context)' opened", Record{{"context", context}});
    };
    return script;
}

}  // namespace kestrel
