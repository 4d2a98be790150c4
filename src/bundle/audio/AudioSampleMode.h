#pragma once
// How a bundle declares a sample: "sync", "prefetch" or "lazy", numbered 0, 1 and 2 in bundle
// files. A sample keeps its mode; loading and playback do not depend on it.

#include <cstdint>
#include <string_view>

namespace kestrel {

enum class AudioSampleMode : int32_t { Sync = 0, Prefetch = 1, Lazy = 2 };

std::string_view AudioSampleModeId(AudioSampleMode mode);
// The mode of a bundle file's number; any other number raises a RangeError naming it.
AudioSampleMode AudioSampleModeFromNumber(int32_t number);

}  // namespace kestrel
