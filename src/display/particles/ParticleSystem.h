#pragma once
// The definition of one stream of particles: how many, how long each lives, when they are
// born, where the emitter puts them, and nine band splines over each particle's life
// (position, rotation, size, colour). Stored in bundles as the record after the tag "PSYS";
// running systems are ParticleSystemInstance.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "display/particles/emitter/IEmitter.h"
#include "display/particles/spline/FastSpline.h"
#include "display/texture/TextureProvider.h"
#include "utils/ByteArray.h"

namespace kestrel {

class ParticleSystemInstance;

class ParticleSystem : public std::enable_shared_from_this<ParticleSystem> {
public:
    static constexpr int32_t kVersion = 8192;
    // A system is drawn as one polygon batch of 4 vertices a particle, with 16-bit indices.
    static constexpr int32_t kMaxParticles = 16383;
    static constexpr int32_t BIND_AS_PICTURE = 0;
    static constexpr int32_t BIND_EMITTER = 1;

    // The nine splines in record order.
    enum Spline : size_t { XPos, YPos, Angle, XScale, YScale, Red, Green, Blue, Alpha };
    static constexpr size_t kSplineCount = 9;

    double anchorX = 0.5;
    double anchorY = 0.5;
    bool additive = false;
    double lifeTime = 1;
    double lifeTimeVariation = 0;
    double creationPeriod = 0;
    double destroyTime = 0;
    double creationTime = 0;
    bool needStartDeadCounter = false;
    bool uniformCreation = false;
    bool orientParticles = false;
    bool freeze = false;
    int32_t maxParticles = 100;
    bool velocityBased = false;
    int32_t bindType = BIND_AS_PICTURE;
    std::string name;
    // The atlas piece every particle shows, set by the bundle's particle template while its
    // atlas is ready; without a texture (or before it has a device id) nothing is drawn.
    TextureProviderPtr texture;
    double u0 = 0;
    double v0 = 0;
    double u1 = 1;
    double v1 = 1;
    std::array<FastSpline, kSplineCount> splines;
    // A point emitter until a record says otherwise.
    std::unique_ptr<IEmitter> emitter;

    ParticleSystem();
    ParticleSystem(ParticleSystem&&) = default;
    ParticleSystem& operator=(ParticleSystem&&) = default;

    const FastSpline& spline(Spline which) const { return splines[which]; }

    // Reads the record at the buffer's position and leaves the position after it. On an
    // error the definition keeps what it held and the position is unspecified.
    void loadFromBinary(ByteArray& data);
    void saveToBinary(ByteArray& data) const;
    // A running instance from the instance pool; the definition must be owned by a
    // shared_ptr, which the instance keeps until it is disposed.
    ParticleSystemInstance* createInstance() const;
};

}  // namespace kestrel
