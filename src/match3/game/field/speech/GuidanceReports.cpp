// What the field shows for the level script's guidance: its speech bubbles, the overlay's
// highlight and the hint arrow.

#include "match3/game/field/speech/GuidanceReports.h"

#include <numbers>
#include <string>

#include "display/atlas/DisplayTemplate.h"
#include "error/Error.h"
#include "error/KestrelError.h"
#include "log/Logger.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/script/SpeechInfo.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/game/GameConstants.h"
#include "match3/game/field/GameField.h"
#include "match3/game/field/object/SpriteFieldObject.h"
#include "match3/game/field/resources/GameFieldResources.h"
#include "match3/game/field/screen/GameScreenOverlay.h"
#include "match3/game/field/speech/FieldSpeechManager.h"
#include "match3/game/field/view/SortLayer.h"

namespace match3 {

// Only a sticky speech may come without its info, since null there means that the sticky bubble
// goes; a null info with any other type ends in the first throw.
void GuidanceReports::levelSpeech(const SpeechType* type, SpeechInfo* info) {
    if (!f_.isInteractive())
        return;
    // A bubble with nowhere to show would hold the engine for ever.
    if (!f_.overlay() || !f_.view) {
        // Returning here also skips the yield below, so the engine does not pause for a bubble
        // that was never queued.
        kestrel::Log.warning("match3",
                             "a speech is dropped: the field has no overlay or view "
                             "to show it in");
        return;
    }
    if (type == &SpeechType::Sticky) {
        if (info)
            f_.speech.addSticky(*info);
        else
            f_.speech.clearSticky();
    } else if (!info) {
        throw kestrel::Error("a light or modal speech reported without its speech");
    } else if (type == &SpeechType::Light) {
        f_.speech.addLight(*info);
    } else if (type == &SpeechType::Modal) {
        f_.speech.addModal(*info);
    } else {
        throw kestrel::Error(std::string("a speech of unknown type ") +
                             (type && type->id ? type->id : "(none)"));
    }
    // Reached only once the speech manager has taken the request, so a modal bubble already blocks
    // when the engine yields.
    f_.requireEngine().yield();
}

void GuidanceReports::levelHighlight(bool active, const FieldRegion* region) {
    if (!f_.isInteractive())
        return;
    // Without an overlay the highlight is skipped silently, yet the engine still yields, unlike a
    // dropped speech.
    if (f_.overlay())
        f_.overlay()->updateHighlight(HighlightPriority, active, region);
    f_.requireEngine().yield();
}

void GuidanceReports::showHintArrow(const EngineZone* zone, double angle) {
    if (!f_.isInteractive())
        return;
    // The old arrow is forgotten before its fade starts. A null zone therefore just removes the
    // arrow, and the missing template error below leaves hintArrow null instead of pointing at the
    // fading object.
    if (SpriteFieldObject* shown = hintArrow) {
        hintArrow = nullptr;
        shown->onEngineDropsRef();
        shown->setDeadFX(shown->runFX("HintArrowDisappear"));
    }
    if (!zone)
        return;
    if (!f_.resources.hintArrow)
        throw kestrel::KestrelError("empty_effect",
                                    "The hint arrow's template HintArrow is missing");
    kestrel::DisplayObjectRef arrow = f_.resources.hintArrow->createInstance();
    // Degrees to radians: 90 / 180 * pi is about 1.571, a quarter turn.
    arrow->transform().setRotation(angle / 180 * std::numbers::pi);
    SpriteFieldObject* object = SpriteFieldObject::Make(arrow.get(), SortLayer::Overlay);
    f_.addObject(*object);
    const double cell = f_.constants.CellSize;
    // The middle between the zone's edges, scaled from cells to field units: left 2 and right 4
    // give 3 * CellSize.
    object->placeAtPosition((zone->left + zone->right) * 0.5 * cell,
                            (zone->top + zone->bottom) * 0.5 * cell);
    object->runFX("HintArrowAppear");
    hintArrow = object;
}

void GuidanceReports::speechCleared() {
    if (f_.isInteractive())
        f_.speech.clearAll();
}

}  // namespace match3
