// The demo level played under an engine configuration read from the input: a configuration
// the parser takes is given to the headless player, which plays the demo with the finder's
// best moves until the demo's goal tasks decide the game (and the end-of-level splash has
// run) or the turn and tick caps stop it. A configuration the parser refuses, and an engine
// error it leads to, fail cleanly; a crash, a sanitizer report, a leak, a hang or a broken
// engine invariant is a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "match3/engine/EngineConstants.h"
#include "match3/play/HeadlessPlayer.h"
#include "match3/play/PlayOptions.h"
#include "match3/play/SampleLevels.h"
#include "serialize/JsonParser.h"
#include "support/FuzzCheck.h"
#include "utils/ObjectUtil.h"

namespace {

// Under the game's configuration the demo's tasks are completed in five turns with seed 1.
// One input must stay well inside the fuzzer's time limit: at most six turns of 1,000,000
// ticks each.
constexpr int32_t MaxTurns = 6;
constexpr int32_t MaxTicksPerTurn = 1000000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    match3::EngineConstants constants;
    const std::string text(kestrel::fuzz::textOf(data, size));
    if (!kestrel::fuzz::readsCleanly([&] {
            constants.parseData(kestrel::ObjectUtil::Slice(kestrel::JsonParser::parse(text)));
        }))
        return 0;
    match3::HeadlessPlayer player(constants);
    player.setLevel(match3::SampleLevels::Demo());
    match3::PlayOptions options;
    options.maxTurns = MaxTurns;
    options.maxTicksPerTurn = MaxTicksPerTurn;
    kestrel::fuzz::readsCleanly([&] { player.play(options); });
    player.setLevel(nullptr);
    return 0;
}
