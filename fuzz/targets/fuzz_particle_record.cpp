// The particle system record reader. A record that reads must write bytes that read and write
// the same bytes again (a fixed point: floats are narrowed and Booleans written as 0 or 1 on
// the first pass). A small system that reads is also run for a few steps, on a fixed sequence
// of uniform numbers, so that the simulation meets whatever splines and numbers the record
// holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "display/particles/ParticleSystem.h"
#include "display/particles/ParticleSystemInstance.h"
#include "platform/Platform.h"
#include "support/FuzzCheck.h"

using namespace kestrel;

namespace {

class FixedRandom : public platform::IRandomSource {
public:
    double uniform() override {
        k_ = (k_ * 7919 + 13) % 10007;
        return static_cast<double>(k_) / 10007.0;
    }
    std::vector<uint8_t> secureBytes(size_t count) override {
        return std::vector<uint8_t>(count, 0);
    }

private:
    uint32_t k_ = 0;
};

ByteArray written(const ParticleSystem& system) {
    ByteArray out;
    fuzz::mustSucceed("writing a particle record that read", [&] { system.saveToBinary(out); });
    out.setPosition(0);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteArray input = fuzz::bytesOf(data, size);
    auto system = std::make_shared<ParticleSystem>();
    if (!fuzz::readsCleanly([&] { system->loadFromBinary(input); }))
        return 0;
    if (input.position() > size)
        fuzz::fault("the particle record reader went past its input");
    ByteArray first = written(*system);
    ParticleSystem again;
    fuzz::mustSucceed("reading a written particle record", [&] { again.loadFromBinary(first); });
    if (first.bytesAvailable() != 0)
        fuzz::fault("a written particle record reads back shorter than it is");
    fuzz::expectSame("particle record is not a fixed point", written(*system), written(again));

    if (system->maxParticles > 64)
        return 0;
    FixedRandom random;
    const platform::Services previous =
        platform::Platform::install({nullptr, nullptr, nullptr, &random});
    fuzz::mustSucceed("running a particle system that read", [&] {
        ParticleSystemInstance* instance = system->createInstance();
        for (double dt : {0.0, 0.05, 0.5, 3.0, 0.05})
            instance->update(dt);
        instance->kill();
        instance->update(1e6);
        instance->dispose();
    });
    platform::Platform::install(previous);
    return 0;
}
