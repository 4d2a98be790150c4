// Writes another player's recorded play of a level of a content store folder, as the fake
// match-making service serves it (gemvale_fake_game_server --replay FILE): the level played
// headless from the seed under the versus rules (tests/support/StoreReplay.h), its replay's
// Base64 text on standard output.
//
//   gemvale_store_replay STORE LEVEL SEED > FILE
#include <cstdio>
#include <exception>
#include <string>

#include "match3/play/PlayFiles.h"
#include "support/StoreReplay.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: gemvale_store_replay STORE LEVEL SEED\n");
        return 2;
    }
    try {
        const std::string constants =
            match3::PlayFiles::TreeFile("data/engine_constants.json", argv[0]);
        const match3::testsupport::StorePlay play =
            match3::testsupport::StoreReplay(argv[1], argv[2], std::stoi(argv[3]), constants);
        std::printf("%s\n", play.base64.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gemvale_store_replay: %s\n", e.what());
        return 1;
    }
    return 0;
}
