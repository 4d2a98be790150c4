/*
 * Puts a rule for passes or steps around one inner node. Calls go down through gen_, whose status
 * tells whether it has more now and whether it would after a reset; from these two answers each
 * kind decides whether to forward, reset first or stop. The static Read functions build a node
 * with its inner node and fixed count, while the member read of the counting kinds restores only
 * "cur".
 */
#include "match3/engine/field/generator/sequence/instances/GeneratorWrapper.h"

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

// The kind decides whether used content counts: once says no even if the caller says yes, repeat
// says yes while passes remain, and take-N always says yes.
void GeneratorWrapper::collect_tags(std::vector<const ProducerTag*>& out,
                                    bool includeResets) const {
    gen_->collect_tags(out, innerIncludesResets(includeResets));
}

void GeneratorWrapper::saveInner(kestrel::IStore& store) const {
    // The separate object keeps the inner node's fields apart from the wrapper's, so a repeat
    // inside a repeat can have its own "max" and "cur".
    store.storeObjectBegin("gen");
    GeneratorRegistry::Save(*gen_, store);
    store.storeObjectEnd();
}

GeneratorPtr GeneratorWrapper::ReadInner(kestrel::IRead& archive, const std::string& failure) {
    if (!archive.beginReadObject("gen"))
        throw EngineExternalError("invalid_generator", failure);
    GeneratorPtr inner = GeneratorRegistry::Read(archive);
    archive.endReadObject();
    return inner;
}

GeneratorPtr GeneratorLoop::Read(kestrel::IRead& archive) {
    return GeneratorPtr(new GeneratorLoop(ReadInner(archive, "invalid generator loop")));
}

Generator::Status GeneratorLoop::status(GeneratorContext& context) {
    const Status s = gen_->status(context);
    // Running out is no end for a loop if a reset brings more: an inner {false, true} becomes
    // {true, true}.
    return {s.more || s.afterReset, s.afterReset};
}

void GeneratorLoop::reset(GeneratorContext& context) {
    gen_->reset(context);
}

bool GeneratorLoop::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    const Status s = gen_->status(context);
    if (s.more)
        return gen_->take(context, rng, tags);
    // Without this check, an inner node that stays empty after a reset would be reset at every
    // call for nothing.
    if (!s.afterReset)
        return false;
    gen_->reset(context);
    return gen_->take(context, rng, tags);
}

int32_t GeneratorLoop::get_id() const {
    return GeneratorID::Loop;
}

GeneratorPtr GeneratorLoop::clone() const {
    return GeneratorPtr(new GeneratorLoop(gen_->clone()));
}

GeneratorPtr GeneratorOnce::Read(kestrel::IRead& archive) {
    return GeneratorPtr(new GeneratorOnce(ReadInner(archive, "invalid generator once")));
}

Generator::Status GeneratorOnce::status(GeneratorContext& context) {
    const bool more = gen_->has_more(context);
    // Both answers are the same because reset does nothing here: what is left now is also what is
    // left after it.
    return {more, more};
}

bool GeneratorOnce::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    return gen_->take(context, rng, tags);
}

int32_t GeneratorOnce::get_id() const {
    return GeneratorID::Once;
}

GeneratorPtr GeneratorOnce::clone() const {
    return GeneratorPtr(new GeneratorOnce(gen_->clone()));
}

GeneratorPtr GeneratorRepeat::Read(kestrel::IRead& archive) {
    const int32_t count = archive.readInt("max", 0);
    return GeneratorPtr(new GeneratorRepeat(count, ReadInner(archive, "invalid repeat generator")));
}

Generator::Status GeneratorRepeat::status(GeneratorContext& context) {
    const Status s = gen_->status(context);
    // With max 3 and the inner node used up but resettable, pass 1 gives {true, true} and pass 3
    // gives {false, true}. The inner node's own "more" counts apart from cur_, so the last pass
    // can run to its end.
    return {(cur_ < max_ && s.afterReset) || s.more, max_ > 0 && s.afterReset};
}

void GeneratorRepeat::reset(GeneratorContext& context) {
    gen_->reset(context);
    cur_ = 1;
}

// The pass is counted only when the inner node has run out. A literal with max 3 delivers in pass
// 1, is reset for passes 2 and 3, and the fourth call returns false because cur_ is 3.
bool GeneratorRepeat::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    if (gen_->has_more(context))
        return gen_->take(context, rng, tags);
    if (cur_ >= max_)
        return false;
    ++cur_;
    gen_->reset(context);
    return gen_->take(context, rng, tags);
}

int32_t GeneratorRepeat::get_id() const {
    return GeneratorID::Repeat;
}

void GeneratorRepeat::save(kestrel::IStore& store) const {
    saveInner(store);
    store.storeInt("max", max_);
    store.storeInt("cur", cur_);
}

void GeneratorRepeat::read(kestrel::IRead& archive) {
    cur_ = archive.readInt("cur", 0);
}

GeneratorPtr GeneratorRepeat::clone() const {
    // The constructor starts cur_ at 1, so the current pass has to be copied separately.
    auto* copy = new GeneratorRepeat(max_, gen_->clone());
    copy->cur_ = cur_;
    return GeneratorPtr(copy);
}

GeneratorPtr GeneratorTakeN::Read(kestrel::IRead& archive) {
    const int32_t count = archive.readInt("max", 0);
    return GeneratorPtr(new GeneratorTakeN(count, ReadInner(archive, "invalid repeat generator")));
}

Generator::Status GeneratorTakeN::status(GeneratorContext& context) {
    const Status s = gen_->status(context);
    return {cur_ < max_ && (s.more || s.afterReset), max_ > 0 && s.afterReset};
}

// Both parts are needed: without the inner reset, the new series would start wherever the old one
// stopped.
void GeneratorTakeN::reset(GeneratorContext& context) {
    cur_ = 0;
    gen_->reset(context);
}

// Counts steps, not passes, so it may stop in the middle of the inner series. With max 5 over a
// list of literals a and b, it gives a, b, a, b, a and refuses the sixth step.
bool GeneratorTakeN::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    if (cur_ >= max_)
        return false;
    // Counted before the inner call, so a step that delivers nothing still uses up one of max_.
    ++cur_;
    const Status s = gen_->status(context);
    if (!s.more && s.afterReset)
        gen_->reset(context);
    return gen_->take(context, rng, tags);
}

int32_t GeneratorTakeN::get_id() const {
    return GeneratorID::TakeN;
}

void GeneratorTakeN::save(kestrel::IStore& store) const {
    saveInner(store);
    store.storeInt("max", max_);
    store.storeInt("cur", cur_);
}

// A missing "cur" means that no step has been taken, the same as after a reset.
void GeneratorTakeN::read(kestrel::IRead& archive) {
    cur_ = archive.readInt("cur", 0);
}

GeneratorPtr GeneratorTakeN::clone() const {
    auto* copy = new GeneratorTakeN(max_, gen_->clone());
    copy->cur_ = cur_;
    return GeneratorPtr(copy);
}

}  // namespace match3::sequence
