#pragma once
// An owner of a canvas field that keeps the reports it gets, for tests of the field alone.

#include <vector>

#include "match3/editor/canvas/ICanvasFieldOwner.h"

namespace testing_support {

class PlainCanvasOwner : public match3::ICanvasFieldOwner {
public:
    void onActiveWaveChanged(match3::Wave* wave) override { activeWaves.push_back(wave); }

    void onActivePadlockChanged(match3::Padlock* padlock) override {
        activePadlocks.push_back(padlock);
    }

    std::vector<match3::Wave*> activeWaves;
    std::vector<match3::Padlock*> activePadlocks;
};

}  // namespace testing_support
