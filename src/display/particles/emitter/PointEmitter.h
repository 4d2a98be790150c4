#pragma once
// Every particle is born at the origin; type id "point".

#include <memory>

#include "display/particles/emitter/BaseEmitter.h"

namespace kestrel {

class PointEmitter : public BaseEmitter {
public:
    static constexpr std::string_view kTypeId = "point";

    PointEmitter(double angle, double range, double orientation, bool evenDistribution)
        : BaseEmitter(angle, range, orientation, evenDistribution) {}
    // The fields after the type id.
    static std::unique_ptr<PointEmitter> Read(ParticleRecordReader& in);

    void emit(int32_t totalParticles, std::vector<double>& particles, size_t offset,
              int xValueOffset, int yValueOffset, int spinValueOffset) override;
    std::unique_ptr<IEmitter> clone() const override;
    void write(ByteArray& data) const override;
};

}  // namespace kestrel
