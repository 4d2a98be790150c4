// Match-making's work in one process, for counting instructions under callgrind:
//   gemvale_matchmaking_count rating N   N readings of a distribution of 256 buckets
//                                        (MatchMakingData::Parse of its text form) each
//                                        followed by the expected rating of the middle bucket
//   gemvale_matchmaking_count upload N   N finished matches queued for the replay host
//                                        (ReplaySubmit::submit: the record, the replay of 30
//                                        moves serialised and in Base64), the account current
// Prints what it did; measure.sh subtracts the same program doing none. No upload is sent:
// the replay host has no address and the send timer never fires in the run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/Value.h"
#include "match3/data/LevelReference.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/move/interact/InteractMoveSwap.h"
#include "match3/model/match/MatchMakingData.h"
#include "match3/replay/GameReplay.h"
#include "match3/replay/ReplayCommandMoveSequence.h"
#include "match3/replay/ReplayMove.h"
#include "match3/service/replay/ReplaySubmit.h"
#include "match3/service/user/FakeUserModel.h"
#include "match3/service/user/UserState.h"

namespace {

// {"min": 0, "max": 255, "data": 512 hexadecimal digits} of weights rising and falling.
kestrel::Value Distribution() {
    static const char* Digits = "0123456789abcdef";
    std::string data;
    for (int i = 0; i < 256; ++i) {
        const int weight = 255 - std::abs(2 * i - 255);
        data += Digits[weight >> 4];
        data += Digits[weight & 15];
    }
    return kestrel::Record{{"min", 0}, {"max", 255}, {"data", data}};
}

// A replay of level "1" (with its hash) from seed 7 with 30 swaps, one a turn, of cells and
// at engine times drawn from a fixed sequence, as a person's play scatters them.
std::shared_ptr<match3::GameReplay> Replay() {
    auto replay = std::make_shared<match3::GameReplay>();
    replay->levelReference =
        std::make_shared<match3::LevelReference>("1", "0123456789abcdef0123456789abcdef01234567");
    replay->seed = 7;
    uint32_t state = 1207;
    const auto next = [&state](uint32_t below) {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t>((state >> 16) % below);
    };
    for (int i = 0; i < 30; ++i) {
        const int32_t row = next(9), column = next(8);
        const bool across = next(2) == 0;
        match3::ReplayCommandMoveSequence* turn = match3::ReplayCommandMoveSequence::Make();
        turn->addMove(match3::ReplayMove::Make(
            next(4000000),
            match3::EngineMovePtr(match3::InteractMoveSwap::Make(
                row, column, across ? row : row + 1, across ? column + 1 : column))));
        replay->commands.push_back(match3::ReplayCommandPtr(turn));
    }
    return replay;
}

int Rating(int count) {
    const kestrel::Value distribution = Distribution();
    double total = 0;
    for (int i = 0; i < count; ++i)
        total += match3::MatchMakingData::Parse(distribution)->getExpectedRating(128);
    std::printf("rating %d total %.0f\n", count, total);
    return 0;
}

int Upload(int count) {
    match3::testing::FakeUserModel model;
    const std::shared_ptr<match3::UserState> user = match3::UserState::FromSharedObject(
        model, kestrel::Record{{"uid", "0123456789abcdef0123456789abcdef01234567"},
                               {"pkey", "count-key"}});
    model.current = user.get();
    match3::ReplaySubmit submit(model, match3::ReplaySubmit::Settings{});
    const std::shared_ptr<match3::GameReplay> replay = Replay();
    match3::Match3Engine engine;
    engine.movesLeft = 3;
    for (int i = 0; i < count; ++i)
        submit.submit(1800000000, replay, engine);
    std::printf("upload %d queued %zu base64 %zu\n", count, submit.pending().size(),
                submit.pending().empty() ? size_t{0} : submit.pending()[0].data.size());
    engine.dispose();
    model.current = nullptr;
    user->dispose();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "rating") != 0 && std::strcmp(argv[1], "upload") != 0)) {
        std::fprintf(stderr, "usage: %s rating|upload COUNT\n", argv[0]);
        return 2;
    }
    const int count = std::atoi(argv[2]);
    return std::strcmp(argv[1], "rating") == 0 ? Rating(count) : Upload(count);
}
