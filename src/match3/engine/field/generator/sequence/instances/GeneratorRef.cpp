/*
 * Borrows one step per pass from a generator looked up by name in the context. status and take
 * both resolve the name first, then hold an Entry while they call the target, so the shared
 * counter shows how deep the references are nested. Only the used flag belongs to the reference;
 * the target keeps its own progress, which other references to the same name move as well.
 */
#include "match3/engine/field/generator/sequence/instances/GeneratorRef.h"

#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/generator/sequence/GeneratorID.h"
#include "match3/engine/field/generator/sequence/GeneratorParseError.h"
#include "match3/engine/field/generator/sequence/ProducerTag.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

namespace {
// References being evaluated now, across all trees (one engine thread).
int32_t nesting = 0;
}  // namespace

// One more reference being evaluated, for the length of one call into its target.
class GeneratorRef::Entry {
public:
    explicit Entry(const GeneratorRef& ref) {
        // Checked before counting, because a constructor that throws gets no destructor call and
        // would leave the counter too high. With 8 references open, the ninth throws and the count
        // stays 8. The name is present here, since Entry is made only after resolve found a
        // target.
        if (nesting >= MaxNesting)
            throw GeneratorParseError(ref.position_, "references nested deeper than " +
                                                         std::to_string(MaxNesting) + " through '" +
                                                         *ref.name_ + "'");
        ++nesting;
    }
    ~Entry() { --nesting; }
    // A copy would count down a second time for a single count up.
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
};

Generator* GeneratorRef::resolve(GeneratorContext& context) const {
    return name_ ? context.resolve(*name_) : nullptr;
}

GeneratorPtr GeneratorRef::Read(kestrel::IRead& archive) {
    return GeneratorPtr(new GeneratorRef(archive.readString("ref", std::nullopt)));
}

Generator::Status GeneratorRef::status(GeneratorContext& context) {
    Generator* target = resolve(context);
    if (!target)
        return {false, false};
    Entry entry(*this);
    const bool more = target->has_more(context);
    // A reset clears only the used flag, so what follows it depends on what the target has now. A
    // used reference to a target with more answers {false, true}.
    return {!used_ && more, more};
}

bool GeneratorRef::take(GeneratorContext& context, kestrel::JavaLCG& rng, GeneratorTags& tags) {
    if (used_)
        return false;
    Generator* target = resolve(context);
    if (!target)
        return false;
    used_ = true;
    Entry entry(*this);
    return target->take(context, rng, tags);
}

int32_t GeneratorRef::get_id() const {
    return GeneratorID::Ref;
}

void GeneratorRef::save(kestrel::IStore& store) const {
    if (name_)
        store.storeStringID("ref", *name_);
    store.storeBoolean("used", used_);
}

// Restores the flag alone; the name comes in through the static Read.
void GeneratorRef::read(kestrel::IRead& archive) {
    used_ = archive.readBoolean("used", false);
}

GeneratorPtr GeneratorRef::clone() const {
    auto* copy = new GeneratorRef(name_, position_);
    copy->used_ = used_;
    return GeneratorPtr(copy);
}

// There is no context to resolve the name with, so the placeholder is added even for a used
// reference.
void GeneratorRef::collect_tags(std::vector<const ProducerTag*>& out, bool) const {
    out.push_back(&ProducerTag::NonstandardPlaceholder);
}

}  // namespace match3::sequence
