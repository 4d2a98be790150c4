/*
 * Draws a point evenly inside an upright rectangle round the origin, then turns it by orientation
 * and passes a matching direction to emitSpin. The record holds the base fields, then width, then
 * height, and Read and write must agree on that order.
 */
#include "display/particles/emitter/RectangleEmitter.h"

#include <cmath>
#include <numbers>

#include "display/particles/ParticleRecordReader.h"
#include "platform/Platform.h"

namespace kestrel {

std::unique_ptr<RectangleEmitter> RectangleEmitter::Read(ParticleRecordReader& in) {
    const BaseFields f = ReadBase(in);
    const double width = in.readFloat("emitter.width");
    const double height = in.readFloat("emitter.height");
    return std::make_unique<RectangleEmitter>(f.angle, f.range, f.orientation, f.evenDistribution,
                                              width, height);
}

void RectangleEmitter::emit(int32_t totalParticles, std::vector<double>& particles, size_t offset,
                            int xValueOffset, int yValueOffset, int spinValueOffset) {
    auto& random = platform::Platform::random();
    // Taking 0.5 off the draw centres the range: with width 8 a draw of 0.75 gives 2 and a draw of
    // 0.25 gives -2.
    const double lx = (random.uniform() - 0.5) * width;
    const double ly = (random.uniform() - 0.5) * height;
    const double c = std::cos(orientation);
    const double s = std::sin(orientation);
    particles[offset + static_cast<size_t>(xValueOffset)] = c * lx + s * ly;
    particles[offset + static_cast<size_t>(yValueOffset)] = -s * lx + c * ly;
    // The direction is -y in the rectangle's own frame, wherever the point fell; orientation is
    // subtracted because the rotation above turns by minus that angle.
    emitSpin(totalParticles, particles, offset, spinValueOffset,
             -std::numbers::pi / 2 - orientation);
}

std::unique_ptr<IEmitter> RectangleEmitter::clone() const {
    return std::make_unique<RectangleEmitter>(angle, range, orientation, evenDistribution, width,
                                              height);
}

void RectangleEmitter::write(ByteArray& data) const {
    writeBase(data, kTypeId);
    particle_record::writeFloat(data, width);
    particle_record::writeFloat(data, height);
}

}  // namespace kestrel
