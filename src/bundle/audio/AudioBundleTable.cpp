/*
 * Parses the item table at the head of an audio bundle file from front to back. Read checks the
 * bytes left before it takes each field, so the cursor never passes the file's end and the
 * unsigned subtractions cannot wrap. The items' data ranges are handed on unchecked.
 */
#include "bundle/audio/AudioBundleTable.h"

#include "error/KestrelError.h"

namespace kestrel {
namespace {

[[noreturn]] void badTable(const std::string& why, size_t offset) {
    throw KestrelError(
        "audio_bundle.invalid_table",
        "Audio bundle item table is invalid at offset $(offset): $(why)",
        std::make_shared<Record>(Record{{"offset", static_cast<double>(offset)}, {"why", why}}));
}

}  // namespace

std::vector<AudioBundleEntry> AudioBundleTable::Read(const ByteArray& file) {
    const Endian le = Endian::LittleEndian;
    if (file.length() < 4 || file.view().substr(0, 4) != "AUDI")
        throw KestrelError("audio_bundle.invalid_signature", "Audio bundle has invalid signature.");
    if (file.length() < 8 || file.intAt(4, le) != kVersion)
        throw KestrelError("audio_bundle.invalid_version",
                           "Audio bundle has invalid version. Regenerate it.");
    if (file.length() < 12)
        badTable("the item count is cut off", 8);
    const int32_t count = file.intAt(8, le);
    size_t at = 12;
    // Dividing the bytes left avoids a product that could overflow. A 42-byte file has 30 bytes
    // after its header, room for 3 items, so a count of 4 is refused.
    if (count < 0 || static_cast<size_t>(count) > (file.length() - at) / kMinItemBytes)
        badTable("an item count of " + std::to_string(count) + " does not fit in " +
                     std::to_string(file.length() - at) + " bytes",
                 8);
    std::vector<AudioBundleEntry> entries(static_cast<size_t>(count));
    for (AudioBundleEntry& e : entries) {
        if (file.length() - at < 2)
            badTable("an item id is cut off", at);
        const uint16_t length = file.unsignedShortAt(at, le);
        // The 8 bytes are pos and size. An entry at 12 with a 3-byte id has its pos at 17 and its
        // size at 21, and the next entry starts at 25.
        if (file.length() - at - 2 < size_t{length} + 8)
            badTable("an item of " + std::to_string(length) + " id bytes is cut off", at);
        e.id.assign(reinterpret_cast<const char*>(file.data()) + at + 2, length);
        at += 2 + length;
        e.pos = file.intAt(at, le);
        e.size = file.intAt(at + 4, le);
        at += 8;
    }
    return entries;
}

size_t AudioBundleTable::TableEnd(const std::vector<AudioBundleEntry>& entries) {
    size_t end = 12;
    for (const AudioBundleEntry& e : entries)
        end += kMinItemBytes + e.id.size();
    return end;
}

}  // namespace kestrel
