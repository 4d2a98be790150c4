// The level reader on a level file as given: the source (JSON) form, or whatever else the
// generic parser recognises.
#include <cstddef>
#include <cstdint>

#include "support/FuzzCheck.h"
#include "support/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kestrel::fuzz::checkLevelFile(kestrel::fuzz::bytesOf(data, size));
    return 0;
}
