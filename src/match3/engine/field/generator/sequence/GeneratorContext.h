#pragma once
// The named generators of one field: sequence nodes registered under a name, from which
// references ("&" and the name) take their steps, so that several generators of a level can
// draw from one common sequence. The context owns its nodes; references only name them.
//
// The names never refer to each other in a cycle: a registration that would close one is
// refused, and so is a saved context that holds one.

#include <map>
#include <string>
#include <string_view>

#include "match3/engine/field/generator/sequence/instances/Generator.h"
#include "utils/Utf16.h"

namespace match3::sequence {

class GeneratorContext {
public:
    // The node registered under the name (case-sensitive), or none.
    Generator* resolve(std::string_view name) const;
    // Registers the node under the name, replacing (and ending) any node registered before.
    // A node whose references lead back to the name is refused with GeneratorParseError at
    // the position of its reference that starts the cycle, the reason naming the chain
    // ("reference cycle a -> b -> a"); nothing is registered then.
    void register_generator(const std::string& name, GeneratorPtr node);
    // Forgets every name.
    void reset() { named_.clear(); }
    size_t size() const { return named_.size(); }

    // List "gens", one element per name in ascending UTF-16 order: "$key" and the node record.
    void save(kestrel::IStore& store) const;
    // Forgets every name, then registers the nodes of the list "gens" (none when absent). An
    // element without "$key" is refused, as its node could never be named, and so are names
    // that refer to each other in a cycle (EngineExternalError "invalid_generator" naming the
    // chain); a refused record leaves the context as it was.
    void read(kestrel::IRead& archive);

private:
    struct Utf16Less {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const {
            return kestrel::Utf16::Compare(a, b) < 0;
        }
    };
    using Names = std::map<std::string, GeneratorPtr, Utf16Less>;

    Names named_;
};

}  // namespace match3::sequence
