/*
 * Computes the spin value of a birth and writes and reads the common emitter fields. writeBase and
 * ReadBase must keep the same field order; the type string comes first and has to be consumed
 * before ReadBase runs.
 */
#include "display/particles/emitter/BaseEmitter.h"

#include "display/particles/ParticleRecordReader.h"
#include "platform/Platform.h"

namespace kestrel {

double BaseEmitter::produceSpinValue(int32_t totalParticles, double offset) {
    if (!evenDistribution)
        return (platform::Platform::random().uniform() - 0.5) * range + angle + offset;
    // With 4 particles the fraction runs 0.25, 0.5, 0.75, 1 and then back to 0, so range 2 around
    // angle 0 with no offset gives -0.5, 0, 0.5, 1, -1.
    memoizedSpin += 1.0 / totalParticles;
    if (memoizedSpin > 1)
        memoizedSpin = 0;
    return (memoizedSpin - 0.5) * range + angle + offset;
}

void BaseEmitter::emitSpin(int32_t totalParticles, std::vector<double>& particles, size_t at,
                           int spinValueOffset, double offset) {
    if (spinValueOffset >= 0)
        particles[at + static_cast<size_t>(spinValueOffset)] =
            produceSpinValue(totalParticles, offset);
}

void BaseEmitter::writeBase(ByteArray& data, std::string_view typeId) const {
    particle_record::writeString(data, typeId, "emitter.type");
    particle_record::writeFloat(data, angle);
    particle_record::writeFloat(data, range);
    particle_record::writeFloat(data, orientation);
    particle_record::writeBool(data, evenDistribution);
}

BaseEmitter::BaseFields BaseEmitter::ReadBase(ParticleRecordReader& in) {
    BaseFields f{};
    f.angle = in.readFloat("emitter.angle");
    f.range = in.readFloat("emitter.range");
    f.orientation = in.readFloat("emitter.orientation");
    f.evenDistribution = in.readBool("emitter.evenDistribution");
    return f;
}

}  // namespace kestrel
