#pragma once
// Loads samples straight from the developer's project: the id names the file
// "resources/audio/<id>.mp3" under the reload folder (an id never climbs out of
// "resources/audio"), read whole from the local disk and decoded in one step of a green
// thread into a cached sample. The promise rejects with the read's failure or the decoder's
// error. Developer builds only.

#if defined(GEMVALE_DEVELOPER)

#include <string>

#include "audio/IAudioSource.h"

namespace kestrel {

class DebugAudioLoader : public IAudioLoader {
public:
    explicit DebugAudioLoader(std::string reload_path) : reload_path_(std::move(reload_path)) {}

    // Raises the path error ("path_escape_sandbox") for an id that leaves the folder.
    PromisePtr load(const std::string& id) override;
    // The native path of the id's file.
    std::string fileOf(const std::string& id) const;
    const std::string& reloadPath() const { return reload_path_; }

private:
    std::string reload_path_;
};

}  // namespace kestrel

#endif
