#pragma once
// Where the game's non-fatal failures go for the crash reports. For now it keeps the texts it
// was given, in order, so that the reports a session would send can be read back; the crash
// reporting service takes them over when it comes.
// Issue 76 builds the rest.

#include <string>
#include <vector>

namespace match3 {

class CrashHandler {
public:
    // One report of a failure the game survived.
    static void reportError(const std::string& text) { reports().push_back(text); }
    // Every report since the last clear, oldest first.
    static std::vector<std::string>& reports() {
        static std::vector<std::string> kept;
        return kept;
    }
    static void clear() { reports().clear(); }
};

}  // namespace match3
