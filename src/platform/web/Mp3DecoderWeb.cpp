#include "platform/Audio.h"

namespace kestrel::platform {

// The web build carries no MP3 decoder: every decode is refused, naming what is missing.
DecodedSoundPtr Audio::DecodeMp3(const uint8_t*, size_t) {
    throw AudioDecodeError("MP3 decoding is not built in the web build");
}

}  // namespace kestrel::platform
