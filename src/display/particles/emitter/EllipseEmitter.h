#pragma once
// Births on a ring around the ellipse of radii `width` and `height`, spread over a band
// `thickness` wide and turned by `orientation`; type id "ellipse".

#include <memory>

#include "display/particles/emitter/BaseEmitter.h"

namespace kestrel {

class EllipseEmitter : public BaseEmitter {
public:
    static constexpr std::string_view kTypeId = "ellipse";

    double width;
    double height;
    double thickness;

    EllipseEmitter(double angle, double range, double orientation, bool evenDistribution,
                   double pWidth, double pHeight, double pThickness)
        : BaseEmitter(angle, range, orientation, evenDistribution),
          width(pWidth),
          height(pHeight),
          thickness(pThickness) {}
    static std::unique_ptr<EllipseEmitter> Read(ParticleRecordReader& in);

    void emit(int32_t totalParticles, std::vector<double>& particles, size_t offset,
              int xValueOffset, int yValueOffset, int spinValueOffset) override;
    std::unique_ptr<IEmitter> clone() const override;
    void write(ByteArray& data) const override;
};

}  // namespace kestrel
