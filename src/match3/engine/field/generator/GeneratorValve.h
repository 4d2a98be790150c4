#pragma once
// The label the board shows over a generator: the goal task ids (or colour names) of what it
// drops, turned into icons by the view, and whether the label goes once the generator has no
// special content left. The engine only keeps and saves it. Pooled: Make and Read take one
// from the free list, dispose gives it back.

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class GeneratorValve {
public:
    // No tags.
    static GeneratorValve* Make(bool finite);
    // The tags of a valve text: every word between blanks (spaces and tabs) in order, empty pieces
    // skipped.
    static GeneratorValve* FromText(bool finite, std::string_view text);
    // "finite" (default false), then the list "tags" if present, one string "v" per element;
    // an element without "v" is refused with EngineExternalError "invalid_valve_tag".
    static GeneratorValve* Read(kestrel::IRead& archive);
    // "finite" only when true, then the list "tags" always (possibly empty).
    void store(kestrel::IStore& store) const;
    // Empties the tags and returns the valve to the pool.
    void dispose();

    bool finite = false;
    std::vector<std::string> tags;
};

}  // namespace match3
