// The engine move reader in its keyed forms: input that starts with "{" is read as JSON
// through the record reader, anything else as a tagged binary archive. A move that reads
// writes both forms, and each reads back to a move that writes both forms identically.
#include <cstddef>
#include <cstdint>

#include "match3/engine/move/EngineMove.h"
#include "support/FuzzCheck.h"
#include "support/KeyedForms.h"

using namespace kestrel;

namespace {

match3::EngineMovePtr parse(IRead& read) {
    return match3::EngineMove::Parse(read);
}

fuzz::KeyedForms write(const match3::EngineMovePtr& move) {
    return fuzz::KeyedForms::write([&](IStore& store) { move->serialize(store); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    match3::EngineMovePtr move;
    if (!fuzz::readsCleanly(
            [&] { fuzz::KeyedForms::read(data, size, [&](IRead& read) { move = parse(read); }); }))
        return 0;
    const fuzz::KeyedForms first = write(move);
    first.expectFixedPoint("move", [](const ByteArray& form, bool json) {
        match3::EngineMovePtr again;
        fuzz::KeyedForms::readForm(form, json, [&](IRead& read) { again = parse(read); });
        return write(again);
    });
    return 0;
}
