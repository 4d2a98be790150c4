#pragma once
// What the version check concludes about the running build: six shared constants compared by
// identity, each with its text id and whether an update is advised or required.

#include <string>

namespace kestrel {

class VersionState {
public:
    static const VersionState CurrentVersion;  // "current"
    static const VersionState FutureVersion;   // "future": newer than anything published
    static const VersionState GoodVersion;     // "good"
    static const VersionState StaleVersion;    // "stale": an update is advised
    static const VersionState BadVersion;      // "bad": an update is required
    static const VersionState DevVersion;      // "dev": a development build

    const char* id() const { return id_; }
    // A development build is told to update unless the developer flag "developer" is set.
    bool shouldUpdate() const;
    bool mustUpdate() const;

    VersionState(const VersionState&) = delete;
    VersionState& operator=(const VersionState&) = delete;

private:
    constexpr VersionState(const char* id, bool should, bool must)
        : id_(id), should_(should), must_(must) {}
    bool isDev() const { return this == &DevVersion; }

    const char* id_;
    bool should_;
    bool must_;
};

}  // namespace kestrel
