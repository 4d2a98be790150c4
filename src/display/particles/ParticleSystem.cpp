/*
 * Converts a particle system definition to and from its binary record and starts running instances
 * of it. Fields carry no tags, so loadFromBinary and saveToBinary must list them in the same order
 * with the same widths. Loading fills a temporary definition and moves it over this one only after
 * the last field has been read. The emitter comes last because its type string decides how the
 * remaining bytes are read.
 */
#include "display/particles/ParticleSystem.h"

#include <string>

#include "display/particles/ParticleRecordReader.h"
#include "display/particles/ParticleSystemInstance.h"
#include "display/particles/emitter/EllipseEmitter.h"
#include "display/particles/emitter/PointEmitter.h"
#include "display/particles/emitter/RectangleEmitter.h"
#include "error/Error.h"

namespace kestrel {
namespace {

// Used to name the failing field in read errors. The order must follow the Spline enum, since
// loadFromBinary uses one index for both arrays.
constexpr const char* kSplineNames[ParticleSystem::kSplineCount] = {
    "xPosSpline", "yPosSpline",  "angleSpline", "xScaleSpline", "yScaleSpline",
    "redSpline",  "greenSpline", "blueSpline",  "alphaSpline"};

// Consumes the type string and leaves the position just after it, where the chosen emitter's Read
// continues. An unknown type raises, as the length of its data cannot be known.
std::unique_ptr<IEmitter> readEmitter(ParticleRecordReader& in) {
    const std::string type = in.readString("emitter.type");
    if (type == PointEmitter::kTypeId)
        return PointEmitter::Read(in);
    if (type == RectangleEmitter::kTypeId)
        return RectangleEmitter::Read(in);
    if (type == EllipseEmitter::kTypeId)
        return EllipseEmitter::Read(in);
    throw Error("invalid emitter type");
}

}  // namespace

ParticleSystem::ParticleSystem() : emitter(std::make_unique<PointEmitter>(0, 0, 0, false)) {}

void ParticleSystem::loadFromBinary(ByteArray& data) {
    ParticleRecordReader in(data);
    // Checked before any other field, because a different version may lay out the rest
    // differently.
    if (in.readInt("version") != kVersion)
        throw Error("version mismatch");
    ParticleSystem read;
    read.anchorX = in.readFloat("anchorX");
    read.anchorY = in.readFloat("anchorY");
    read.additive = in.readBool("additive");
    read.lifeTime = in.readFloat("lifeTime");
    read.lifeTimeVariation = in.readFloat("lifeTimeVariation");
    read.creationPeriod = in.readFloat("creationPeriod");
    read.destroyTime = in.readFloat("destroyTime");
    read.creationTime = in.readFloat("creationTime");
    read.needStartDeadCounter = in.readBool("needStartDeadCounter");
    read.uniformCreation = in.readBool("uniformCreation");
    read.orientParticles = in.readBool("orientParticles");
    read.freeze = in.readBool("freeze");
    // Taken before the read, which moves the offset on by 4. The fields ahead add up to 37 bytes,
    // so a bad maxParticles is reported at offset 37 and not 41.
    const size_t maxAt = in.offset();
    read.maxParticles = in.readInt("maxParticles");
    if (read.maxParticles < 0 || read.maxParticles > kMaxParticles)
        in.fail("maxParticles", maxAt,
                "is " + std::to_string(read.maxParticles) + ", outside 0 to " +
                    std::to_string(kMaxParticles));
    read.velocityBased = in.readBool("velocityBased");
    read.bindType = in.readInt("bindType");
    read.name = in.readString("name");
    for (size_t i = 0; i < kSplineCount; ++i)
        read.splines[i] = FastSpline::Read(in, kSplineNames[i]);
    read.emitter = readEmitter(in);
    // The atlas piece is not part of the record: it stays as the template set it.
    read.u0 = u0;
    read.v0 = v0;
    read.u1 = u1;
    read.v1 = v1;
    *this = std::move(read);
}

void ParticleSystem::saveToBinary(ByteArray& data) const {
    using namespace particle_record;
    writeInt(data, kVersion);
    writeFloat(data, anchorX);
    writeFloat(data, anchorY);
    writeBool(data, additive);
    writeFloat(data, lifeTime);
    writeFloat(data, lifeTimeVariation);
    writeFloat(data, creationPeriod);
    writeFloat(data, destroyTime);
    writeFloat(data, creationTime);
    writeBool(data, needStartDeadCounter);
    writeBool(data, uniformCreation);
    writeBool(data, orientParticles);
    writeBool(data, freeze);
    writeInt(data, maxParticles);
    writeBool(data, velocityBased);
    writeInt(data, bindType);
    writeString(data, name, "name");
    // Array order is the record order that loadFromBinary reads back by index.
    for (const FastSpline& s : splines)
        s.write(data);
    // The constructor sets an emitter, but the member is public and a moved-from definition holds
    // null.
    if (!emitter)
        throw Error("particle system \"" + name + "\" has no emitter to write");
    // No type string is written here, so the emitter's write has to begin with the one readEmitter
    // expects.
    emitter->write(data);
}

ParticleSystemInstance* ParticleSystem::createInstance() const {
    // shared_from_this throws std::bad_weak_ptr when no shared_ptr owns this definition, for
    // example one on the stack.
    return ParticleSystemInstance::Make(shared_from_this());
}

}  // namespace kestrel
