/*
 * Holds a plate's link to its border and its protection time, for the plate kinds to build on.
 * putInto sets only the plate's side of the link, while extractFromBorder clears both sides.
 * protect stores the end time and queues an event that comes back through processTick.
 */
#include "match3/engine/field/plate/Plate.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "error/Error.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/plate/EventPlate.h"
#include "match3/engine/field/plate/PlateEventID.h"

namespace match3 {

const PlateEventID Plate::ProtectionEndID{"protectionEnd"};

void Plate::initializePlate() {
    border = nullptr;
    protectionEndTimestamp = 0;
}

void Plate::dispose() {
    border = nullptr;
}

void Plate::putInto(EngineBorder& b) {
    Match3Engine::Assert(border == nullptr || border == &b, "must not be in border");
    border = &b;
}

void Plate::extractFromBorder(Field& field) {
    EngineBorder* old = border;
    // The plate's own link is cleared before the border is told, so anything that looks at this
    // plate during putPlate already finds it without a border.
    border = nullptr;
    if (old)
        old->putPlate(field, nullptr);
}

void Plate::processTick(int32_t, Field& field, const PlateEventID& id) {
    if (&id != &ProtectionEndID)
        return;
    protectionEndTimestamp = 0;
    if (border)
        field.invalidateBorder(*border);
}

void Plate::protect(Field& field, int32_t time) {
    // At timestamp 100 with time 30 the end is 130: isProtectedAt holds at 129 and no longer at
    // 130, whether or not the event has been processed.
    protectionEndTimestamp = field.engine().timestamp() + time;
    field.engine().queueEvent(protectionEndTimestamp, EventPlate::Make(this, ProtectionEndID));
}

void Plate::destroy(Field& field) {
    // This must precede extractFromBorder, which clears the pointer needed here.
    if (border)
        field.invalidateBorder(*border);
    extractFromBorder(field);
    protectionEndTimestamp = 0;
    dispose();
}

// PlateRegistry::Save writes this id, so a kind without an override fails at saving instead of
// leaving a record with no usable id.
std::string Plate::getID() const {
    throw EngineError("plate_doesnt_have_id", "Plate doesn't have designated ID: " + className(),
                      "EngineInternalError");
}

std::string Plate::getDescription() const {
    throw kestrel::Error("no description for plate " + className());
}

std::string Plate::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence std::free as the deleter; if it fails, the
    // mangled name is returned.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace match3
