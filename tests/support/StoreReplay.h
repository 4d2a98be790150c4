#pragma once
// Test helper: another player's recorded play of a level of a content store folder, as the
// match-making service serves it (the replay's Base64 text). The level is read from the
// store's level chunk "levels/chunks/main" (through the store's index, "index/list"), played
// headless from the seed under the versus rules (no finish, no score goal, the end-of-level
// bonus), and recorded with the level's id and content hash. The recorded player takes the
// last valid move the finder lists, not the best one, so that the play differs from the
// simple bot's (which takes the best) and a board that plays it shows which one drives it.

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "match3/data/LevelReference.h"
#include "match3/engine/EngineConstants.h"
#include "match3/engine/hint/BestMoveFinder.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/collection/LevelChunk.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayFiles.h"
#include "match3/play/ReplayRecorder.h"

namespace match3::testsupport {

// The bytes of the store's file at the path (as the index names it), or an error naming it.
inline std::string StoreFile(const std::string& store, const std::string& path) {
    std::ifstream list(store + "/index/list");
    std::string line;
    while (std::getline(list, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos || line.substr(space + 1) != path || space < 3)
            continue;
        std::ifstream in(store + "/index/" + line.substr(0, 2) + "/" + line.substr(2, space - 2),
                         std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (in)
            return bytes.str();
        break;
    }
    throw std::runtime_error(store + ": no readable " + path);
}

// The best-move finder's search, whose "best" move is the last valid one it lists.
class LastMoveFinder final : public IMoveFinder {
public:
    bool process() override { return inner_.process(); }
    void finish() override { inner_.finish(); }
    bool hasMove() const override { return inner_.hasMove(); }
    EngineMove* getBestMove() const override {
        return inner_.getMoves().empty() ? nullptr : inner_.getMoves().back();
    }
    EngineMove* getRandomMove(kestrel::JavaLCG& rng) const override {
        return inner_.getRandomMove(rng);
    }
    const std::vector<EngineMove*>& getMoves() const override { return inner_.getMoves(); }
    void start(Field& field, kestrel::JavaLCG& rng, IMoveComparator& comparator) override {
        inner_.start(field, rng, comparator);
    }

private:
    BestMoveFinder inner_;
};

// A recorded play: the replay's Base64 text and the score the play reached.
struct StorePlay {
    std::string base64;
    int32_t score = 0;
};

// The replay of a headless versus play of the level `id` from `seed`; `constants`: the
// engine constants file the store's engine configuration was made from.
inline StorePlay StoreReplay(const std::string& store, const std::string& id, int32_t seed,
                             const std::string& constants) {
    const std::shared_ptr<LevelChunk> chunk =
        LevelChunk::Make(kestrel::ByteArray::fromString(StoreFile(store, "levels/chunks/main")));
    const std::shared_ptr<const ParsedLevel> entry = chunk->getLevel(id);
    if (!entry)
        throw std::runtime_error(store + ": no level " + id);
    auto level = std::make_unique<Level>();
    LevelGenericParser().parseData(*level, chunk->getLevelData(entry.get()));
    const std::unique_ptr<EngineConstants> engineConstants = PlayFiles::ReadConstants(constants);
    HeadlessPlayer player(*engineConstants);
    player.setLevel(std::move(level));
    LastMoveFinder finder;
    player.useFinder(&finder);
    ReplayRecorder recorder(player.engine(), nullptr);
    PlayOptions options;
    options.seed = seed;
    options.allowFinish = false;
    options.scoreGoal = 0;
    const PlayResult result = player.play(options, &recorder);
    std::unique_ptr<GameReplay> replay = recorder.take(player.engine(), player.environment());
    replay->levelReference = std::make_shared<LevelReference>(id, entry->hash);
    return StorePlay{replay->toBase64(), result.score};
}

}  // namespace match3::testsupport
