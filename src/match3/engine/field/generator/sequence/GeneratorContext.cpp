#include "match3/engine/field/generator/sequence/GeneratorContext.h"

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"

namespace match3::sequence {

Generator* GeneratorContext::resolve(std::string_view name) const {
    auto it = named_.find(name);
    return it == named_.end() ? nullptr : it->second.get();
}

void GeneratorContext::register_generator(const std::string& name, GeneratorPtr node) {
    named_.insert_or_assign(name, std::move(node));
}

void GeneratorContext::save(kestrel::IStore& store) const {
    store.storeListBegin("gens");
    for (const auto& [name, node] : named_) {
        store.storeListElementBegin();
        store.storeStringID("$key", name);
        GeneratorRegistry::Save(*node, store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void GeneratorContext::read(kestrel::IRead& archive) {
    // Read aside first, so that a record that fails leaves no half-read context behind.
    std::map<std::string, GeneratorPtr, Utf16Less> named;
    if (archive.beginReadList("gens")) {
        while (archive.beginReadListElement()) {
            const std::optional<std::string> name = archive.readString("$key", std::nullopt);
            if (!name)
                throw EngineExternalError("invalid_generator", "named generator without \"$key\"");
            named.insert_or_assign(*name, GeneratorRegistry::Read(archive));
            archive.endReadListElement();
        }
        archive.endReadList();
    }
    named_ = std::move(named);
}

}  // namespace match3::sequence
