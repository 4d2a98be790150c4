#pragma once
// Births spread uniformly over a rectangle of `width` by `height` centred on the origin and
// turned by `orientation`; type id "rect".

#include <memory>

#include "display/particles/emitter/BaseEmitter.h"

namespace kestrel {

class RectangleEmitter : public BaseEmitter {
public:
    static constexpr std::string_view kTypeId = "rect";

    double width;
    double height;

    RectangleEmitter(double angle, double range, double orientation, bool evenDistribution,
                     double pWidth, double pHeight)
        : BaseEmitter(angle, range, orientation, evenDistribution),
          width(pWidth),
          height(pHeight) {}
    static std::unique_ptr<RectangleEmitter> Read(ParticleRecordReader& in);

    void emit(int32_t totalParticles, std::vector<double>& particles, size_t offset,
              int xValueOffset, int yValueOffset, int spinValueOffset) override;
    std::unique_ptr<IEmitter> clone() const override;
    void write(ByteArray& data) const override;
};

}  // namespace kestrel
