/*
 * Places a particle at a random angle on an elliptical band, turns the point by orientation and
 * hands the matching angle to emitSpin. Read and write share one field order, base fields first
 * and then width, height and thickness, so a change to one needs the same change in the other.
 */
#include "display/particles/emitter/EllipseEmitter.h"

#include <cmath>
#include <numbers>

#include "display/particles/ParticleRecordReader.h"
#include "platform/Platform.h"

namespace kestrel {

std::unique_ptr<EllipseEmitter> EllipseEmitter::Read(ParticleRecordReader& in) {
    const BaseFields f = ReadBase(in);
    const double width = in.readFloat("emitter.width");
    const double height = in.readFloat("emitter.height");
    const double thickness = in.readFloat("emitter.thickness");
    return std::make_unique<EllipseEmitter>(f.angle, f.range, f.orientation, f.evenDistribution,
                                            width, height, thickness);
}

void EllipseEmitter::emit(int32_t totalParticles, std::vector<double>& particles, size_t offset,
                          int xValueOffset, int yValueOffset, int spinValueOffset) {
    auto& random = platform::Platform::random();
    const double theta = 2 * std::numbers::pi * random.uniform();
    // Each radius has its own draw, centred on its nominal size: a draw of 0.75 with thickness 4
    // and width 10 gives 0.25 * 4 + 10 = 11.
    const double a = (random.uniform() - 0.5) * thickness + width;
    const double b = (random.uniform() - 0.5) * thickness + height;
    const double lx = a * std::cos(theta);
    const double ly = b * std::sin(theta);
    const double c = std::cos(orientation);
    const double s = std::sin(orientation);
    particles[offset + static_cast<size_t>(xValueOffset)] = c * lx + s * ly;
    particles[offset + static_cast<size_t>(yValueOffset)] = -s * lx + c * ly;
    // The rotation above turns by minus orientation, taking (1, 0) to (0, -1) at a quarter turn,
    // so theta is lowered by the same angle.
    emitSpin(totalParticles, particles, offset, spinValueOffset, theta - orientation);
}

std::unique_ptr<IEmitter> EllipseEmitter::clone() const {
    return std::make_unique<EllipseEmitter>(angle, range, orientation, evenDistribution, width,
                                            height, thickness);
}

void EllipseEmitter::write(ByteArray& data) const {
    writeBase(data, kTypeId);
    particle_record::writeFloat(data, width);
    particle_record::writeFloat(data, height);
    particle_record::writeFloat(data, thickness);
}

}  // namespace kestrel
