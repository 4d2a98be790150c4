#pragma once
// What the three emitters share: the spin value of a birth, spread over `range` around
// `angle` at random or evenly, and the common part of the emitter record.

#include <cstdint>
#include <string_view>

#include "display/particles/emitter/IEmitter.h"

namespace kestrel {

class ParticleRecordReader;

class BaseEmitter : public IEmitter {
public:
    double angle = 0;
    double range = 0;
    double orientation = 0;
    bool evenDistribution = false;
    // The running fraction of even distribution; every running system clones its own.
    double memoizedSpin = 0;

protected:
    BaseEmitter(double pAngle, double pRange, double pOrientation, bool pEven)
        : angle(pAngle), range(pRange), orientation(pOrientation), evenDistribution(pEven) {}

    // The spin value of a birth, the emitter's shape adding `offset`.
    double produceSpinValue(int32_t totalParticles, double offset);
    // Stores the spin value when asked for one.
    void emitSpin(int32_t totalParticles, std::vector<double>& particles, size_t at,
                  int spinValueOffset, double offset);
    void writeBase(ByteArray& data, std::string_view typeId) const;

    struct BaseFields {
        double angle;
        double range;
        double orientation;
        bool evenDistribution;
    };
    static BaseFields ReadBase(ParticleRecordReader& in);
};

}  // namespace kestrel
