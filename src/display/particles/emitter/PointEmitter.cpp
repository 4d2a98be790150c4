/*
 * Puts a particle at the origin and leaves the record fields and the spin to the base class; the
 * position needs no random draw.
 */
#include "display/particles/emitter/PointEmitter.h"

namespace kestrel {

std::unique_ptr<PointEmitter> PointEmitter::Read(ParticleRecordReader& in) {
    const BaseFields f = ReadBase(in);
    return std::make_unique<PointEmitter>(f.angle, f.range, f.orientation, f.evenDistribution);
}

void PointEmitter::emit(int32_t totalParticles, std::vector<double>& particles, size_t offset,
                        int xValueOffset, int yValueOffset, int spinValueOffset) {
    particles[offset + static_cast<size_t>(xValueOffset)] = 0;
    particles[offset + static_cast<size_t>(yValueOffset)] = 0;
    // A point has no outline to take a direction from, so the angle passed on is 0.
    emitSpin(totalParticles, particles, offset, spinValueOffset, 0);
}

std::unique_ptr<IEmitter> PointEmitter::clone() const {
    return std::make_unique<PointEmitter>(angle, range, orientation, evenDistribution);
}

void PointEmitter::write(ByteArray& data) const {
    writeBase(data, kTypeId);
}

}  // namespace kestrel
