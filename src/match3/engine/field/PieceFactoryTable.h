#pragma once
// The saved ids of one piece family (covers, tiles) with the functions that remake a piece of
// each kind from a snapshot. Few kinds, registered once: a short list searched in order keeps
// lookups deterministic.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {
class IRead;
}  // namespace kestrel

namespace match3 {

class Field;

template <class Piece>
class PieceFactoryTable {
public:
    using Factory = Piece* (*)(Field& field, kestrel::IRead& archive);

    // The piece of the saved id, or none for an id no kind registered.
    Piece* make(Field& field, std::string_view id, kestrel::IRead& archive) const {
        for (const auto& [name, factory] : factories_) {
            if (name == id)
                return factory(field, archive);
        }
        return nullptr;
    }

    // A second registration of an id replaces the first.
    void add(std::string_view id, Factory factory) {
        for (auto& entry : factories_) {
            if (entry.first == id) {
                entry.second = factory;
                return;
            }
        }
        factories_.emplace_back(std::string(id), factory);
    }

private:
    std::vector<std::pair<std::string, Factory>> factories_;
};

}  // namespace match3
