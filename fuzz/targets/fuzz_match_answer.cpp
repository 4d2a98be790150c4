// The match-making service's answer to a search ("searchMatch"): the input is JSON text read
// by JsonParser; an object is made a match description by MatchProcessor::Describe, the
// search having asked the hashes "h1" and "h2" of the levels "1" and "2". Describing never
// raises. A description holds only its keys, the engine "1.0.11", a "level" only for a hash
// asked (its id), "player" "replay" exactly with a "replay" whose Base64 form reads back to
// the same text, and otherwise "player" "bot" with "stat" "bot" (no play) or "bot_invalid" (a
// play that does not read).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/game/lua/LuaMatchValues.h"
#include "match3/model/match/MatchProcessor.h"
#include "match3/replay/GameReplay.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Value answer;
    if (!fuzz::readsCleanly([&] { answer = JsonParser::parse(fuzz::textOf(data, size)); }))
        return 0;
    if (!answer.isRecord())
        return 0;
    const Record& found = *answer.asRecord();
    const std::map<std::string, std::string> asked{{"h1", "1"}, {"h2", "2"}};
    Record description;
    fuzz::mustSucceed("describing the answer",
                      [&] { description = match3::MatchProcessor::Describe(found, asked); });

    static const std::set<std::string> keys{"level",  "seed", "engine", "player",
                                            "replay", "stat", "mm",     "opponent"};
    for (const auto& [key, value] : description)
        if (!keys.count(key))
            fuzz::fault("a key a description does not have", key);
    const Value* engine = description.find("engine");
    if (!engine || *engine != Value(match3::Match3Engine::ActualVersion))
        fuzz::fault("an engine other than the actual version");
    const Value* hash = found.find("level_hash");
    const Value* level = description.find("level");
    const bool knownHash = hash && hash->isString() && asked.count(hash->asString());
    if (knownHash != (level != nullptr) || (level && *level != Value(asked.at(hash->asString()))))
        fuzz::fault("a level that is not the id of a hash asked");

    const Value* player = description.find("player");
    const Value* replay = description.find("replay");
    const Value* stat = description.find("stat");
    const Value* sent = found.find("data");
    const bool withData = sent && sent->isString() && !sent->asString().empty();
    if (player && *player == Value("replay")) {
        if (!withData || !replay)
            fuzz::fault("a replay player without a play that reads");
        const auto object = replay->objectAs<match3::GameReplayObject>();
        if (!object || !object->value)
            fuzz::fault("a replay that is not a GameReplay");
        const std::string text = object->value->toBase64();
        fuzz::mustSucceed("reading the replay's own Base64 form", [&] {
            fuzz::expectSame("the replay's Base64 form",
                             match3::GameReplay::FromBase64(text)->toBase64(), text);
        });
    } else if (player && *player == Value("bot")) {
        if (replay)
            fuzz::fault("a bot with a replay");
        if (!stat || *stat != Value(withData ? "bot_invalid" : "bot"))
            fuzz::fault("a bot's stat other than bot (no play) or bot_invalid (a bad play)");
    } else {
        fuzz::fault("a player that is neither replay nor bot");
    }
    return 0;
}
