#pragma once
// The presenter's record of the cells the camera loaded and unloaded and of the loaded frames
// it was told, in call order, so that the camera's calls can be checked apart from what the
// loads show. It records only once turned on, as a field that plays for long would otherwise
// keep every call of its camera.

#include <cstdint>
#include <vector>

#include "match3/level/FieldFrame.h"

namespace match3 {

class CellLoadRecord {
public:
    struct Call {
        bool load;
        int32_t row;
        int32_t column;
        bool operator==(const Call& other) const {
            return load == other.load && row == other.row && column == other.column;
        }
    };

    void setRecording(bool recording) { recording_ = recording; }
    void load(int32_t row, int32_t column) {
        if (recording_)
            calls_.push_back({true, row, column});
    }
    void unload(int32_t row, int32_t column) {
        if (recording_)
            calls_.push_back({false, row, column});
    }
    void loadedFrame(const FieldFrame& frame) {
        if (recording_)
            frames_.push_back(frame);
    }
    void clear() {
        calls_.clear();
        frames_.clear();
    }

    const std::vector<Call>& calls() const { return calls_; }
    const std::vector<FieldFrame>& frames() const { return frames_; }

private:
    bool recording_ = false;
    std::vector<Call> calls_;
    std::vector<FieldFrame> frames_;
};

}  // namespace match3
