#pragma once
// The speech bubbles of a field's characters: a queue of light and modal bubbles, oldest first
// (the first is the one shown), and a sticky bubble shown while the queue is empty. A modal
// bubble blocks the engine and the board's touches while it is queued or shown. The level
// script's bubbles stay until skipped (a touch, or clearAll); a skipped bubble leaves at the
// next update, at most one a frame, and only then does the block lift, so the touch that
// skips a modal bubble is swallowed too. The bubbles' pictures, fades and places come later;
// this keeps their queue, timing and blocking.
// Issue 71 builds the rest.

#include <deque>
#include <limits>
#include <optional>
#include <string>

namespace match3 {

class SpeechInfo;

class FieldSpeechManager {
public:
    struct Bubble {
        std::string text;
        // How long it shows unskipped; not a positive finite number and not `untilSkipped`:
        // one frame.
        double seconds = 0;
        bool modal = false;
        bool untilSkipped = false;
        bool skipped = false;
    };

    void queue(Bubble bubble) { bubbles_.push_back(std::move(bubble)); }
    // A bubble of the speech's message that stays until skipped.
    void addLight(const SpeechInfo& info);
    void addModal(const SpeechInfo& info);
    // Replaces the sticky bubble (a shown sticky one is skipped first).
    void addSticky(const SpeechInfo& info);
    void clearSticky() { sticky_.reset(); }
    // Keeps only the first queued bubble, drops the sticky one and skips the shown one.
    void clearAll();
    // Skips the shown bubble; false while a modal bubble blocks.
    bool onTouched();
    void update(double dt);
    // A modal bubble is queued or shown.
    bool isBlocking() const;
    void reset() {
        bubbles_.clear();
        sticky_.reset();
    }
    size_t queued() const { return bubbles_.size(); }
    // The text shown now: the first queued bubble's, else the sticky one's; null for none.
    const std::string* shownText() const;

private:
    std::deque<Bubble> bubbles_;
    std::optional<std::string> sticky_;
};

}  // namespace match3
