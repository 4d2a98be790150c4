/*
 * Converts sample modes to their text ids and bundle file numbers to modes.
 */
#include "bundle/audio/AudioSampleMode.h"

#include <string>

#include "error/Error.h"

namespace kestrel {

std::string_view AudioSampleModeId(AudioSampleMode mode) {
    switch (mode) {
        case AudioSampleMode::Sync:
            return "sync";
        case AudioSampleMode::Prefetch:
            return "prefetch";
        case AudioSampleMode::Lazy:
            return "lazy";
    }
    // Reached only by a value outside the enumerators, which a cast can produce; it reads as
    // "sync".
    return "sync";
}

AudioSampleMode AudioSampleModeFromNumber(int32_t number) {
    // The bounds follow the enumerators' values, so a new mode needs this check widened as well.
    if (number < 0 || number > 2)
        throw RangeError("audio sample mode " + std::to_string(number) +
                         " is none of 0 (sync), 1 (prefetch), 2 (lazy)");
    return static_cast<AudioSampleMode>(number);
}

}  // namespace kestrel
