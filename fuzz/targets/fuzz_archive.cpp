// The tagged binary archive reader on arbitrary bytes. What reads is copied through the
// archive writer; reading that copy must not fail and must copy to the same bytes again.
#include <cstddef>
#include <cstdint>

#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"
#include "support/FuzzCheck.h"
#include "support/RecordCopy.h"

using namespace kestrel;

namespace {

// Deeper than the reader's own bound, so that its depth check is reached.
constexpr fuzz::RecordCopy kCopy{ReadBinaryArchive::MAX_DEPTH + 8, false};

ByteArray copyOf(const ByteArray& archive) {
    ByteArray out;
    ReadBinaryArchive read;
    StoreBinaryArchive store;
    read.setData(archive);
    store.setData(out);
    kCopy.copy(read, store);
    read.finalize();
    store.finalize();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray input = fuzz::bytesOf(data, size);
    ByteArray first;
    if (!fuzz::readsCleanly([&] { first = copyOf(input); }))
        return 0;
    first.setPosition(0);
    ByteArray second;
    fuzz::mustSucceed("reading the archive's own copy", [&] { second = copyOf(first); });
    fuzz::expectSame("the copy of the copy differs from the copy", first, second);
    return 0;
}
