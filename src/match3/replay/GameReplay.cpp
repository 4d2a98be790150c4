/*
 * Turns a replay record into compressed bytes or Base64 text and back. Writing fills a binary
 * archive in the caller's buffer and then compresses that buffer; reading inflates it, checks the
 * tag before anything else and rebuilds the commands through ReplayCommand::Parse. Both directions
 * use the same field names, so a renamed field must change on both sides. The caller's buffer is
 * working space either way and does not keep its content.
 */
#include "match3/replay/GameReplay.h"

#include "data/Base64.h"
#include "data/Zlib.h"
#include "error/KestrelError.h"
#include "match3/level/LevelWriter.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"

namespace match3 {

void GameReplay::serialize(kestrel::ByteArray& buffer) const {
    kestrel::StoreBinaryArchive store;
    store.setData(buffer);
    store.storeStringID("tag", "REPL");
    store.storeInt("seed", seed);
    if (levelReference) {
        const auto& id = levelReference->id();
        const auto& hash = levelReference->hash();
        // An empty id or hash is left out like an absent one, so it reads back as absent.
        if (id && !id->empty())
            store.storeText("level-id", *id);
        if (hash && !hash->empty())
            store.storeText("level-hash", *hash);
    }
    store.storeStringID("engine", engineVersion);
    store.storeStringID("preset", presetID);
    if (levelData.length() > 0)
        store.storeData("level-data", levelData);
    store.storeObjectBegin("env");
    env.save(store);
    store.storeObjectEnd();
    store.storeListBegin("commands");
    for (const ReplayCommandPtr& command : commands) {
        store.storeListElementBegin();
        command->store(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.finalize();
    // The fastest level: every finished match is serialised for its upload, and a replay's
    // few kilobytes gain little from a slower one.
    buffer = kestrel::Zlib::compress(buffer, 1);
}

std::string GameReplay::toBase64() const {
    kestrel::ByteArray buffer;
    serialize(buffer);
    return kestrel::Base64::encode(buffer);
}

std::unique_ptr<GameReplay> GameReplay::Parse(kestrel::ByteArray& buffer) {
    buffer = kestrel::Zlib::uncompress(buffer, MaxInflatedSize);
    kestrel::ReadBinaryArchive read;
    read.setData(buffer);
    if (read.readString("tag", std::nullopt) != "REPL")
        throw kestrel::KestrelError("not_valid_replay",
                                    "Not a valid replay (missing REPL magic tag)");
    auto replay = std::make_unique<GameReplay>();
    replay->seed = read.readInt("seed", 0);
    replay->engineVersion = read.readString("engine", std::nullopt);
    replay->presetID = read.readString("preset", std::nullopt);
    // Without an "env" object the environment's fields are looked up directly in the top-level
    // record.
    if (read.beginReadObject("env")) {
        replay->env.load(read);
        read.endReadObject();
    } else {
        replay->env.load(read);
    }
    // "level-ref" is another form of the reference, which serialize does not write: one text
    // holding an id or, after '#', a hash. "#ab12" gives the hash "ab12" and no id; "ab12" gives
    // the id alone. If it is absent or empty, the two separate fields are read.
    std::optional<std::string> ref = read.readString("level-ref", std::nullopt);
    if (ref && !ref->empty()) {
        if ((*ref)[0] == '#')
            replay->levelReference =
                std::make_shared<const LevelReference>(std::nullopt, ref->substr(1));
        else
            replay->levelReference = std::make_shared<const LevelReference>(*ref, std::nullopt);
    } else {
        // An object is made even when both fields are missing, so Parse never leaves
        // levelReference null; its id and hash may both be absent.
        replay->levelReference = std::make_shared<const LevelReference>(
            read.readString("level-id", std::nullopt), read.readString("level-hash", std::nullopt));
    }
    read.readData("level-data", replay->levelData);
    if (read.beginReadList("commands")) {
        while (read.beginReadListElement()) {
            // A command that fails to parse throws out of here, and destroying the replay disposes
            // the commands already read.
            replay->commands.push_back(ReplayCommand::Parse(read));
            read.endReadListElement();
        }
        read.endReadList();
    }
    read.finalize();
    return replay;
}

std::unique_ptr<GameReplay> GameReplay::FromBase64(std::string_view text) {
    kestrel::ByteArray buffer = kestrel::Base64::decode(text);
    return Parse(buffer);
}

void GameReplay::makeSelfContained(Level& level, int32_t levelSeed) {
    kestrel::ByteArray data;
    LevelWriter::Instance().saveBinary(level, data);
    // Assigned only once the level is written, so a throwing save leaves levelData and seed
    // unchanged.
    levelData = std::move(data);
    seed = levelSeed;
}

void GameReplay::reset() {
    seed = 0;
    while (!commands.empty())
        commands.pop_back();  // disposes last first
    levelData.clear();
    env.reset();
    presetID.reset();
    engineVersion.reset();
    levelReference.reset();
}

}  // namespace match3
