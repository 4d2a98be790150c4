#include "match3/engine/field/plate/Plate.h"

#include "match3/engine/Match3Engine.h"
#include "match3/engine/field/EngineBorder.h"

namespace match3 {

void Plate::putInto(EngineBorder& b) {
    Match3Engine::Assert(border == nullptr || border == &b, "must not be in border");
    border = &b;
}

void Plate::extractFromBorder(Field& field) {
    EngineBorder* old = border;
    border = nullptr;
    if (old)
        old->putPlate(field, nullptr);
}

}  // namespace match3
