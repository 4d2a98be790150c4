#pragma once
// The chip in a cell: its kind (shared, never owned) and optional per-chip data (owned).
// Chip templates are not recycled: dispose disposes the data and deletes the template, so the
// former holder must not use it.

#include <string_view>

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class ChipData;
class ChipType;

class ChipTemplate {
public:
    // A template of the kind; it takes ownership of the data.
    static ChipTemplate* Make(const ChipType& type, ChipData* data);
    // Reads a stored chip object: the kind, and the object "data" when present. An egg or a
    // snail without data fails with LevelDataError "missing_chip_data", since the engine
    // requires it.
    static ChipTemplate* Read(kestrel::IRead& read);

    // The kind's keys, then, with data, an object "data" holding "id" and the data's keys.
    void store(kestrel::IStore& store) const;
    // Sets the kind and the data; the previous data is disposed unless it is the one given.
    void update(const ChipType& type, ChipData* data);
    // Replaces the data without disposing the previous record, which goes back to the caller
    // (none when it was the record given or there was none).
    [[nodiscard]] ChipData* update_data(ChipData* data);
    void dispose();

    const ChipType* type() const { return type_; }
    ChipData* data() const { return data_; }

private:
    ChipTemplate() = default;
    ~ChipTemplate() = default;
    const ChipType* type_ = nullptr;
    ChipData* data_ = nullptr;
};

}  // namespace match3
