// The audio bundle table reader. A table that reads, written again with the tests' bundle
// writer and followed by the bytes after it, must give back the input byte for byte; every
// item's range check must answer without reading outside the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bundle/audio/AudioBundleTable.h"
#include "support/AudioBundleWriter.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ByteArray file = fuzz::bytesOf(data, size);
    std::vector<AudioBundleEntry> entries;
    if (!fuzz::readsCleanly([&] { entries = AudioBundleTable::Read(file); }))
        return 0;
    const size_t end = AudioBundleTable::TableEnd(entries);
    if (end > size)
        fuzz::fault("the audio bundle table ends past its file");
    std::vector<testing::AudioBundleTableRow> rows;
    for (const AudioBundleEntry& e : entries)
        rows.push_back({e.id, e.pos, e.size});
    ByteArray written = testing::AudioBundleTableBytes(rows);
    written.writeBytes(data + end, size - end);
    fuzz::expectSame("audio bundle table does not write back as it read", file, written);
    return 0;
}
