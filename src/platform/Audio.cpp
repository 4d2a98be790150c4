/*
 * Keeps one pointer to the output in use, which starts at a built-in null output so that current()
 * has an object to return; an installed output is not owned here.
 */
#include "platform/Audio.h"

#include "platform/headless/NullAudioOutput.h"

namespace kestrel::platform {
namespace {

IAudioOutput& fallback() {
    static NullAudioOutput output;
    return output;
}

IAudioOutput*& installed() {
    static IAudioOutput* output = &fallback();
    return output;
}

}  // namespace

IAudioOutput& Audio::current() {
    return *installed();
}

IAudioOutput* Audio::install(IAudioOutput* output) {
    IAudioOutput* previous = installed();
    installed() = output ? output : &fallback();
    return previous;
}

}  // namespace kestrel::platform
