// The per-play environment reader in its keyed forms: input that starts with "{" is read as
// JSON through the record reader, anything else as a tagged binary archive. What reads
// writes both forms, and each reads back to an environment that writes both identically.
#include <cstddef>
#include <cstdint>

#include "match3/engine/Match3Environment.h"
#include "support/FuzzCheck.h"
#include "support/KeyedForms.h"

using namespace kestrel;

namespace {

fuzz::KeyedForms write(const match3::Match3Environment& env) {
    return fuzz::KeyedForms::write([&](IStore& store) { env.save(store); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    match3::Match3Environment env;
    if (!fuzz::readsCleanly(
            [&] { fuzz::KeyedForms::read(data, size, [&](IRead& read) { env.load(read); }); }))
        return 0;
    const fuzz::KeyedForms first = write(env);
    first.expectFixedPoint("environment", [](const ByteArray& form, bool json) {
        match3::Match3Environment again;
        fuzz::KeyedForms::readForm(form, json, [&](IRead& read) { again.load(read); });
        return write(again);
    });
    return 0;
}
