// The cost of one local save in one process, for counting instructions under callgrind:
//   gemvale_save_count KIB N   N saves of a player object of KIB KiB of JSON: the object
//                              written, serialised, compressed and hashed, and the slot write
//                              through SharedObjectPlayerStorage into memory records
// The object is built before the first save; each save changes one number in it. Prints the
// JSON size, the saves, the serialisations and the SHA-1 blocks; measure.sh subtracts the same
// program doing none.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "crypto/SHA1.h"
#include "data/JsonText.h"
#include "data/Value.h"
#include "match3/service/save/PlayerSaveState.h"
#include "match3/service/save/SaveSerializer.h"
#include "match3/service/save/SharedObjectPlayerStorage.h"
#include "promise/Promise.h"
#include "support/MemoryRecords.h"

using namespace kestrel;

namespace {

// A player object of levels with scores, stars, times (whole seconds), flags and tags, grown
// until its JSON text holds at least `bytes` bytes. Scores and tags come from a fixed
// sequence, so compression has work.
std::shared_ptr<Record> playerObject(size_t bytes, size_t& jsonBytes) {
    auto player = std::make_shared<Record>();
    player->set("name", Value("Player One"));
    player->set("coins", Value(1500));
    auto levels = std::make_shared<ValueArray>();
    player->set("levels", Value(levels));
    uint32_t x = 12345;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return (x >> 8) % 100000;
    };
    // Each level adds its own text and a comma.
    size_t total = JsonText::compact(Value(player)).size();
    for (int n = 0; total < bytes; ++n) {
        Value level(Record{{"id", Value(n)},
                           {"score", Value(static_cast<int>(next()))},
                           {"stars", Value(static_cast<int>(next() % 4))},
                           {"at", Value(static_cast<double>(1767139200 + 37 * n))},
                           {"done", Value(next() % 2 == 0)},
                           {"tag", Value("l" + std::to_string(next()))}});
        total += JsonText::compact(level).size() + 1;
        levels->push_back(std::move(level));
    }
    jsonBytes = JsonText::compact(Value(player)).size();
    return player;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s KIB N\n", argv[0]);
        return 2;
    }
    const size_t kib = static_cast<size_t>(std::atoi(argv[1]));
    const int count = std::atoi(argv[2]);
    testsupport::MemoryRecords records;
    platform::LocalRecords::install(&records);
    size_t jsonBytes = 0;
    std::shared_ptr<Record> player = playerObject(kib * 1024, jsonBytes);
    match3::PlayerSaveState state;
    match3::SharedObjectPlayerStorage storage(std::nullopt);
    const uint64_t serialised = match3::SaveSerializer::SerializeCount();
    const uint64_t blocks = SHA1::CompressionCount();
    for (int i = 0; i < count; ++i) {
        player->set("coins", Value(1500 + i));
        state.writePlayerObject(Value(player));
        match3::PlayerStateSnapshot snapshot;
        snapshot.uid = "u1";
        snapshot.hash = state.getHash();
        snapshot.data = state.getData();
        storage.saveState(snapshot);
        Promise::ProcessAll();
    }
    std::printf(
        "json %zu bytes saves %d serialised %llu sha1_blocks %llu compressed %zu\n", jsonBytes,
        count,
        static_cast<unsigned long long>(match3::SaveSerializer::SerializeCount() - serialised),
        static_cast<unsigned long long>(SHA1::CompressionCount() - blocks),
        state.getData().length());
    platform::LocalRecords::install(nullptr);
    return 0;
}
