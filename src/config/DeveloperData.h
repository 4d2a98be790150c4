#pragma once
// Developer flags: named values in the local record "developer" (local path "/", shared by
// every build on the machine). A flag whose value is null or absent is unset, and unset is
// the release behaviour.
//
// Developer powers exist only in developer builds (GEMVALE_DEVELOPER). A release build keeps
// only the desktop window flags, which the desktop application writes itself; every other
// flag reads as unset there, whatever the record holds, and writing one is refused with a
// message naming it. "reload-script" names a developer script that runs before a restart: it
// is never settable from scripts, and ReloadScriptCommand gives the command to run without a
// shell.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"
#include "platform/LocalRecords.h"

namespace kestrel {

struct DeveloperVariable {
    std::string id;
    std::function<void(const Value&)> change;
};

class DeveloperData {
public:
    static constexpr const char* RECORD_NAME = "developer";
    static constexpr const char* LOCAL_PATH = "/";
#if defined(GEMVALE_DEVELOPER)
    static constexpr bool DeveloperBuild = true;
#else
    static constexpr bool DeveloperBuild = false;
#endif

    static DeveloperData& Instance();
    explicit DeveloperData(platform::LocalRecords& records);

    // Whether this build reads and writes the flag: every flag in developer builds, the
    // window flags in every build.
    static bool IsAvailable(const std::string& name);

    // The value; none when unset (null, absent, or not available in this build).
    std::optional<Value> read(const std::string& name) const;
    // Stores the value (null unsets), calls the flag's callback, then flushes. Raises for a
    // flag this build does not have.
    void write(const std::string& name, const Value& value);
    // A later registration of the same id replaces the earlier; the callback is not called.
    void registerVariable(DeveloperVariable variable);
    // Calls every registered callback with its flag's current value (null when unset).
    void initialize();
    // Empties the record, flushes, then initialize().
    void clear();

    static double GetNumberOrDefault(const std::string& name, double fallback);
    static std::string GetStringOrDefault(const std::string& name, const std::string& fallback);
    static bool IsDeveloper();
    static std::optional<std::string> ProjectPath();
    // The program and arguments of "reload-script" (a path, or a list of texts); none when
    // unset or in a release build. The command runs without a shell.
    std::optional<std::vector<std::string>> ReloadScriptCommand() const;

private:
    void flush();

    platform::LocalRecords& records_;
    std::map<std::string, std::string> entries_;  // name and JSON text
    std::map<std::string, DeveloperVariable> variables_;
};

}  // namespace kestrel
