#pragma once
// One cover in a cell: its kind, an optional per-instance data record (owned) and the next
// cover of the same cell in layer order. Cover templates are not recycled: dispose disposes
// the data and deletes the template, so the former holder must not use it.

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class CoverData;
class CoverType;

class CoverTemplate final {
public:
    // A new template of the kind; it takes ownership of the data.
    static CoverTemplate* Make(const CoverType& type, CoverData* data = nullptr);
    // Reads one stored cover: the kind, and the object "data" when present. A drill without a
    // drill record fails with LevelDataError "missing_cover_data", since the engine requires
    // it.
    static CoverTemplate* Read(kestrel::IRead& read);

    // The kind's keys, then, with data, an object "data" holding "id" and the record's keys.
    void store(kestrel::IStore& store) const;
    // Replaces the data without disposing the previous record, which goes back to the caller
    // (none when it was the record given or there was none).
    [[nodiscard]] CoverData* update_data(CoverData* data);
    void dispose();

    const CoverType* type = nullptr;
    CoverData* data = nullptr;
    CoverTemplate* next = nullptr;

private:
    CoverTemplate() = default;
    ~CoverTemplate() = default;
};

}  // namespace match3
