// The level reader on the compressed form, with the fuzzer working on the archive inside:
// the input is wrapped in a zlib stream of stored blocks before it is read.
#include <cstddef>
#include <cstdint>

#include "data/Zlib.h"
#include "support/FuzzCheck.h"
#include "support/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kestrel::fuzz::checkLevelFile(kestrel::Zlib::compress(kestrel::fuzz::bytesOf(data, size), 0));
    return 0;
}
