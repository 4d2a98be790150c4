#pragma once
// The level script's guidance, only on the interactive field: the speech bubbles, the
// overlay's highlight at HighlightPriority and the hint arrow; each speech and highlight
// yields the engine. A speech on a field without an overlay or view is dropped with a warning
// and holds nothing. Owns the shown hint arrow.

#include <cstdint>

namespace match3 {

class EngineZone;
class FieldRegion;
class GameField;
class SpeechInfo;
class SpeechType;
class SpriteFieldObject;

class GuidanceReports {
public:
    // The field's speech, overlay, view, effects and whether it is the player's.
    explicit GuidanceReports(GameField& field) : f_(field) {}
    GuidanceReports(const GuidanceReports&) = delete;
    GuidanceReports& operator=(const GuidanceReports&) = delete;

    void levelSpeech(const SpeechType* type, SpeechInfo* info);
    void levelHighlight(bool active, const FieldRegion* region);
    static constexpr int32_t HighlightPriority = 1000;
    // The shown arrow fades with "HintArrowDisappear"; a zone shows a new one at its centre,
    // turned by the angle in degrees. Refused without the "HintArrow" template ("empty_effect").
    void showHintArrow(const EngineZone* zone, double angle);

    // The hint arrow on the board, or null; forgotten by the field's reset, which removes it
    // with every other object.
    SpriteFieldObject* hintArrow = nullptr;

    void speechCleared();

private:
    GameField& f_;
};

}  // namespace match3
