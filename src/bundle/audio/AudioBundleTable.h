#pragma once
// The item table of an audio bundle file: the tag "AUDI", the version 65536, an item count and
// per item a string id, the absolute offset of its MP3 data and its length (little-endian;
// strings are an unsigned 16-bit byte count and the bytes). The MP3 data lies wherever the
// offsets say; whether an item's range lies inside the file is its own decode's concern.

#include <cstdint>
#include <string>
#include <vector>

#include "utils/ByteArray.h"

namespace kestrel {

struct AudioBundleEntry {
    std::string id;
    int32_t pos = 0;
    int32_t size = 0;
};

class AudioBundleTable {
public:
    static constexpr int32_t kVersion = 65536;
    // The smallest item: an empty id, pos and size.
    static constexpr size_t kMinItemBytes = 10;

    // Raises KestrelError "audio_bundle.invalid_signature" or "audio_bundle.invalid_version"
    // as the format says, and "audio_bundle.invalid_table" for a count below 0 or beyond what
    // the bytes left can hold (checked before anything is allocated) and for a table that
    // runs past the end of the file.
    static std::vector<AudioBundleEntry> Read(const ByteArray& file);
    // The offset of the first byte after the table that Read accepted.
    static size_t TableEnd(const std::vector<AudioBundleEntry>& entries);
};

}  // namespace kestrel
