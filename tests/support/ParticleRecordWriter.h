#pragma once
// Writes particle system records ("PSYS" items without their tag) field by field from the
// stored layout, apart from the reader and writer under test, so that tests and the fuzz
// seeds can make any record: valid ones of each emitter kind, and records with bad counts,
// versions and types at known offsets.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "utils/BitCast.h"
#include "utils/ByteArray.h"

namespace kestrel::testing {

struct RawSpline {
    int32_t n = 2;
    int32_t seed = 0;
    bool similarity = true;
    // -1: the count that matches n (9n - 8).
    int32_t count = -1;
    // Empty: x positions 0 and 1 and the given constant on both curves of every segment.
    std::vector<double> values;
    double constant = 0;

    std::vector<double> filled() const {
        if (!values.empty())
            return values;
        std::vector<double> v;
        for (int32_t i = 0; i < n; ++i)
            v.push_back(n > 1 ? static_cast<double>(i) / (n - 1) : 0.0);
        for (int32_t s = 0; s + 1 < n; ++s)
            for (double c : {constant, 0.0, 0.0, 0.0, constant, 0.0, 0.0, 0.0})
                v.push_back(c);
        return v;
    }
};

struct RawParticleRecord {
    int32_t version = 8192;
    float anchorX = 0.5f;
    float anchorY = 0.5f;
    uint8_t additive = 0;
    float lifeTime = 1;
    float lifeTimeVariation = 0;
    float creationPeriod = 0;
    float destroyTime = 0;
    float creationTime = 0;
    uint8_t needStartDeadCounter = 0;
    uint8_t uniformCreation = 0;
    uint8_t orientParticles = 0;
    uint8_t freeze = 0;
    int32_t maxParticles = 100;
    uint8_t velocityBased = 0;
    int32_t bindType = 0;
    std::string name = "sparks";
    std::array<RawSpline, 9> splines{};
    std::string emitterType = "point";
    float angle = 0;
    float range = 0;
    float orientation = 0;
    uint8_t evenDistribution = 0;
    float width = 0;
    float height = 0;
    float thickness = 0;

    // The offset of the first spline record: 46 plus the name's count and bytes.
    size_t splinesOffset() const { return 48 + name.size(); }

    ByteArray bytes() const {
        ByteArray out;
        const Endian le = Endian::LittleEndian;
        auto f32 = [&](float v) { out.writeUnsignedInt(bitCast<uint32_t>(v), le); };
        auto str = [&](const std::string& s) {
            out.writeUnsignedShort(static_cast<uint16_t>(s.size()), le);
            out.writeUTFBytes(s);
        };
        out.writeInt(version, le);
        f32(anchorX);
        f32(anchorY);
        out.writeByte(additive);
        f32(lifeTime);
        f32(lifeTimeVariation);
        f32(creationPeriod);
        f32(destroyTime);
        f32(creationTime);
        out.writeByte(needStartDeadCounter);
        out.writeByte(uniformCreation);
        out.writeByte(orientParticles);
        out.writeByte(freeze);
        out.writeInt(maxParticles, le);
        out.writeByte(velocityBased);
        out.writeInt(bindType, le);
        str(name);
        for (const RawSpline& s : splines) {
            const std::vector<double> values = s.filled();
            out.writeInt(s.n, le);
            out.writeInt(s.seed, le);
            out.writeByte(s.similarity ? 1 : 0);
            out.writeInt(s.count >= 0 ? s.count : static_cast<int32_t>(values.size()), le);
            for (double v : values)
                out.writeDouble(v, le);
        }
        str(emitterType);
        f32(angle);
        f32(range);
        f32(orientation);
        out.writeByte(evenDistribution);
        if (emitterType == "rect" || emitterType == "ellipse") {
            f32(width);
            f32(height);
        }
        if (emitterType == "ellipse")
            f32(thickness);
        out.setPosition(0);
        return out;
    }
};

// Records of every emitter kind with splines of several nodes, for round trips and seeds.
inline std::vector<RawParticleRecord> SampleParticleRecords() {
    RawParticleRecord point;
    point.splines[3].constant = 8;
    point.splines[4].constant = 8;
    point.splines[8].constant = 1;

    RawParticleRecord rect = point;
    rect.name = "smoke";
    rect.emitterType = "rect";
    rect.width = 40;
    rect.height = 10.5f;
    rect.orientation = 0.25f;
    rect.angle = -1.5f;
    rect.range = 0.75f;
    rect.evenDistribution = 1;
    rect.velocityBased = 1;
    rect.orientParticles = 1;
    rect.maxParticles = 16383;
    rect.lifeTimeVariation = 0.3f;
    rect.creationPeriod = 2;
    rect.bindType = 1;
    rect.splines[0] = RawSpline{
        3, 4321, false, -1, {0, 0.25, 1, 1, 2, 3, 4, 5, 6, 7, 8, 0.5, -1, 0.25, 0, 2, 1, 0, 0.125}};
    rect.splines[6] = RawSpline{4, 99999, true, -1, {}, 0.5};

    RawParticleRecord ellipse = point;
    ellipse.name = "ring \xE2\x9C\xA8";
    ellipse.emitterType = "ellipse";
    ellipse.width = 30;
    ellipse.height = 20;
    ellipse.thickness = 4;
    ellipse.additive = 1;
    ellipse.freeze = 1;
    ellipse.uniformCreation = 1;
    ellipse.needStartDeadCounter = 1;
    ellipse.maxParticles = 0;
    ellipse.creationTime = 0.5f;
    ellipse.destroyTime = 3;
    ellipse.anchorX = 0;
    ellipse.anchorY = 1;
    return {point, rect, ellipse};
}

}  // namespace kestrel::testing
