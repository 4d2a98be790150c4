#pragma once
// Where a particle is born: writes a birth position, and for velocity-based systems a spin
// value, into a particle record. Random numbers come from the platform's uniform generator.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "utils/ByteArray.h"

namespace kestrel {

class IEmitter {
public:
    virtual ~IEmitter() = default;
    // Writes x at offset + xValueOffset and y at offset + yValueOffset, and the spin value at
    // offset + spinValueOffset when that is 0 or more. totalParticles is the system's size.
    virtual void emit(int32_t totalParticles, std::vector<double>& particles, size_t offset,
                      int xValueOffset, int yValueOffset, int spinValueOffset) = 0;
    // The same parameters with fresh state.
    virtual std::unique_ptr<IEmitter> clone() const = 0;
    // Appends the emitter record, type id first.
    virtual void write(ByteArray& data) const = 0;
};

}  // namespace kestrel
