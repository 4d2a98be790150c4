#include "match3/level/Wave.h"

#include <vector>

#include "utils/FreeList.h"

namespace match3 {

Wave* Wave::Create(std::string name) {
    Wave* wave = kestrel::FreeList<Wave>::Immortal().Take();
    wave->name = std::move(name);
    wave->repeat = true;
    wave->startup = false;
    return wave;
}

void Wave::dispose() {
    cells.reset();
    fossils.reset();
    borders.reset();
    padlocks.reset();
    // Idle records hold no heap storage (sanitizer builds poison them, hiding what they
    // hold from the leak checker).
    std::vector<FossilTemplate*>().swap(fossils.list);
    std::vector<Padlock*>().swap(padlocks.padlocks);
    std::string().swap(name);
    kestrel::FreeList<Wave>::Immortal().Give(this);
}

}  // namespace match3
