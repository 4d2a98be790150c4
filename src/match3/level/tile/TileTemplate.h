#pragma once
// One tile in a cell: its kind and the next tile of the same cell. Tile templates are not
// recycled: dispose clears the kind and deletes the template, so the former holder must
// not use it.

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class TileType;

class TileTemplate {
public:
    static TileTemplate* Make(const TileType& type);
    // A template of the stored kind, or none when the kind is read as no tile.
    static TileTemplate* Read(kestrel::IRead& read);

    void store(kestrel::IStore& store) const;
    void dispose();

    const TileType* type = nullptr;
    TileTemplate* next = nullptr;

private:
    TileTemplate() = default;
    ~TileTemplate() = default;
};

}  // namespace match3
