#pragma once
// The build identifier: stage, branch and version ("release-r/1.275.0612"), optional metadata,
// the build date and time, and "-m" for a modified build, separated by "-". The build sets it
// with GEMVALE_BUILD_ID; a build that does not is a local development build.

namespace kestrel {

struct BuildID {
#if defined(GEMVALE_BUILD_ID)
    static constexpr const char* ID = GEMVALE_BUILD_ID;
#else
    static constexpr const char* ID = "development-local/0.1.0-19700101-000000-m";
#endif
};

}  // namespace kestrel
