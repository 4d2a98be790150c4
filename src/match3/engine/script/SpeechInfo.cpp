/*
 * Holds what a speech shows, a message and an optional position, and converts it to and from its
 * stored form. A position is either a pair of points or an anchor with an alignment and four
 * offsets; its "id" is written first and later tells Parse which class to make. The objects come
 * from free lists, so each Make sets every field. A speech takes a reference on its position and
 * drops it in dispose.
 */
#include "match3/engine/script/SpeechInfo.h"

#include <optional>
#include <utility>

#include "match3/engine/error/EngineError.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

const SpeechType SpeechType::Modal{"modal"};
const SpeechType SpeechType::Light{"light"};
const SpeechType SpeechType::Sticky{"sticky"};

void SpeechPositionBase::store(kestrel::IStore& store) const {
    store.storeStringID("id", getID());
}

SpeechPositionBase* SpeechPositionBase::Parse(kestrel::IRead& read) {
    // A missing id is treated like an unknown one and raises the error.
    const std::optional<std::string> id = read.readString("id", std::nullopt);
    SpeechPositionBase* position = nullptr;
    if (id && *id == AbsId)
        position = SpeechAbsPosition::Make(0, 0);
    else if (id && *id == AnchorId)
        position = SpeechAnchor::Make(SpeechAnchor::AlignAuto);
    else
        throw EngineExternalError("invalid_speech_pos", "can't read speech position");
    position->read(read);
    return position;
}

SpeechAbsPosition* SpeechAbsPosition::Make(double fieldPoint, double speechPoint) {
    SpeechAbsPosition* position = kestrel::FreeList<SpeechAbsPosition>::Immortal().Take();
    position->fieldPoint = fieldPoint;
    position->speechPoint = speechPoint;
    return position;
}

void SpeechAbsPosition::store(kestrel::IStore& store) const {
    // The base part writes the "id" without which Parse can't choose a class, so an override must
    // keep this call.
    SpeechPositionBase::store(store);
    store.storeNumber("field", fieldPoint);
    store.storeNumber("speech", speechPoint);
}

void SpeechAbsPosition::read(kestrel::IRead& read) {
    fieldPoint = read.readNumber("field", 0);
    speechPoint = read.readNumber("speech", 0);
}

void SpeechAbsPosition::dispose() {
    kestrel::FreeList<SpeechAbsPosition>::Immortal().Give(this);
}

SpeechAnchor* SpeechAnchor::Make(int32_t align) {
    SpeechAnchor* anchor = kestrel::FreeList<SpeechAnchor>::Immortal().Take();
    anchor->align = align;
    anchor->left = anchor->top = anchor->right = anchor->bottom = 0;
    return anchor;
}

void SpeechAnchor::store(kestrel::IStore& store) const {
    SpeechPositionBase::store(store);
    store.storeInt("align", align);
    store.storeInt("left", left);
    store.storeInt("top", top);
    store.storeInt("right", right);
    store.storeInt("bottom", bottom);
}

void SpeechAnchor::read(kestrel::IRead& read) {
    // A missing "align" reads as 0, whatever alignment Make was given.
    align = read.readInt("align", 0);
    left = read.readInt("left", 0);
    top = read.readInt("top", 0);
    right = read.readInt("right", 0);
    bottom = read.readInt("bottom", 0);
}

void SpeechAnchor::dispose() {
    kestrel::FreeList<SpeechAnchor>::Immortal().Give(this);
}

SpeechInfo* SpeechInfo::Make(std::string message, SpeechPositionBase* position) {
    SpeechInfo* speech = kestrel::FreeList<SpeechInfo>::Shared().Take();
    speech->message_ = std::move(message);
    speech->position_ = position;
    // The position is optional. The reference taken here pairs with the removeRef in dispose, so
    // one position can be held by several speeches.
    if (position)
        position->addRef();
    return speech;
}

void SpeechInfo::dispose() {
    // Emptied here so the pooled object doesn't carry the old text; the position pointer is
    // cleared for the same reason.
    message_.clear();
    if (SpeechPositionBase* position = std::exchange(position_, nullptr))
        position->removeRef();
    kestrel::FreeList<SpeechInfo>::Shared().Give(this);
}

void SpeechInfo::store(kestrel::IStore& store) const {
    store.storeText("message", message_);
    // With no position the "position" object is left out entirely, and Read takes its absence as
    // none.
    if (position_) {
        store.storeObjectBegin("position");
        position_->store(store);
        store.storeObjectEnd();
    }
}

SpeechInfo* SpeechInfo::Read(kestrel::IRead& read) {
    std::string message = read.readString("message", std::nullopt).value_or("");
    SpeechPositionBase* position = nullptr;
    // The object is closed only if it was opened. Parsing comes before Make, so a bad position
    // raises before a speech is taken from the list.
    if (read.beginReadObject("position")) {
        position = SpeechPositionBase::Parse(read);
        read.endReadObject();
    }
    return Make(std::move(message), position);
}

}  // namespace match3
