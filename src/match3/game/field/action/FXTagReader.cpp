/*
 * Hands out pooled tag readers and takes them back when their count falls to zero; Make must
 * therefore set every field anew.
 */
#include "match3/game/field/action/FXTagReader.h"

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// Idle readers keep their tag's storage for the next one.
kestrel::FreeList<FXTagReader>& Pool() {
    return kestrel::FreeList<FXTagReader>::Shared();
}

}  // namespace

FXTagReader* FXTagReader::Make(FieldObject& object, const std::string& tag) {
    FXTagReader* reader = Pool().Take();
    reader->object_ = FieldObjectHandle(&object);
    reader->tag_ = tag;
    reader->refs_ = 0;
    return reader;
}

void FXTagReader::decRef() {
    if (--refs_ > 0)
        return;
    // A release at count 0 gives -1 and raises here, before the reader could enter the pool twice.
    if (refs_ < 0) [[unlikely]]
        throw kestrel::Error("double free");
    object_.reset();
    tag_.clear();
    Pool().Give(this);
}

bool FXTagReader::readValue() {
    FieldObject* object = object_.get();
    return object && object->isTag(tag_);
}

}  // namespace match3
