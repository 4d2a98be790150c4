/*
 * Builds pooled valve labels from a text or a snapshot and writes them back. Both ways start from
 * Make, which overwrites what a reused object may still carry. The holder keeps a valve until
 * dispose returns it to the pool and must not touch it afterwards.
 */
#include "match3/engine/field/generator/GeneratorValve.h"

#include <optional>

#include "match3/engine/error/EngineError.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

kestrel::FreeList<GeneratorValve>& Pool() {
    return kestrel::FreeList<GeneratorValve>::Shared();
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

GeneratorValve* GeneratorValve::Make(bool finite) {
    GeneratorValve* valve = Pool().Take();
    valve->finite = finite;
    valve->tags.clear();
    return valve;
}

GeneratorValve* GeneratorValve::FromText(bool finite, std::string_view text) {
    GeneratorValve* valve = Make(finite);
    size_t start = 0;
    // The loop runs one step past the last character, so the end of the text closes a word as a
    // blank does. In "a  b" the second blank finds the start of the next word at its own position
    // and adds nothing.
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !IsBlank(text[at]))
            continue;
        if (at > start)
            valve->tags.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    return valve;
}

GeneratorValve* GeneratorValve::Read(kestrel::IRead& archive) {
    GeneratorValve* valve = Make(archive.readBoolean("finite", false));
    if (!archive.beginReadList("tags"))
        return valve;
    while (archive.beginReadListElement()) {
        std::optional<std::string> tag = archive.readString("v", std::nullopt);
        if (!tag) {
            // The number of tags read so far is the failing element's index, counted from 0; it is
            // taken before dispose empties the list.
            const size_t index = valve->tags.size();
            valve->dispose();
            throw EngineExternalError(
                "invalid_valve_tag",
                "generator valve tag " + std::to_string(index) + " has no text \"v\"");
        }
        valve->tags.push_back(std::move(*tag));
        archive.endReadListElement();
    }
    archive.endReadList();
    return valve;
}

void GeneratorValve::store(kestrel::IStore& out) const {
    if (finite)
        out.storeBoolean("finite", true);
    out.storeListBegin("tags");
    for (const std::string& tag : tags) {
        out.storeListElementBegin();
        out.storeStringID("v", tag);
        out.storeListElementEnd();
    }
    out.storeListEnd();
}

void GeneratorValve::dispose() {
    tags.clear();
    finite = false;
    Pool().Give(this);
}

}  // namespace match3
