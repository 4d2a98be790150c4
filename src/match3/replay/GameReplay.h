#pragma once
// The record of one played level: the level (by reference, optionally with its bytes), the
// seed, engine version and preset, the per-play environment and the commands with the
// engine timestamps of the moves. Stored as a "REPL" tagged archive compressed as a zlib
// stream; as text, the Base64 of those bytes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match3/data/LevelReference.h"
#include "match3/engine/Match3Environment.h"
#include "match3/replay/ReplayCommand.h"
#include "utils/ByteArray.h"

namespace match3 {

class Level;

class GameReplay {
public:
    // A replay never inflates beyond this (a level file is far smaller).
    static constexpr size_t MaxInflatedSize = 16u * 1024u * 1024u;

    std::shared_ptr<const LevelReference> levelReference;
    int32_t seed = 0;
    std::optional<std::string> engineVersion;
    std::optional<std::string> presetID;
    kestrel::ByteArray levelData;
    Match3Environment env;
    std::vector<ReplayCommandPtr> commands;

    // Writes the archive into the buffer, then replaces its content by the zlib stream.
    void serialize(kestrel::ByteArray& buffer) const;
    std::string toBase64() const;
    // Inflates the buffer in place and reads a record from it. Fails with "not_valid_replay",
    // "invalid_replay_command", the move's error, or the archive's or zlib's error; no
    // partial record is returned.
    static std::unique_ptr<GameReplay> Parse(kestrel::ByteArray& buffer);
    static std::unique_ptr<GameReplay> FromBase64(std::string_view text);
    // Makes the replay carry its level: levelData becomes the level in the compressed level
    // file form and seed the level seed the engine was initialised with (the engine passes
    // its level and levelSeed).
    void makeSelfContained(Level& level, int32_t levelSeed);
    void reset();
};

}  // namespace match3
