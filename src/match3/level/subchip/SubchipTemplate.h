#pragma once
// The subchip in a cell: a reference to its kind. Pooled: Make takes a template from the
// class's free list, dispose puts it back (its kind stays set until it is reused), after
// which the former holder must not use it.

namespace kestrel {
class IRead;
class IStore;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class SubchipType;

class SubchipTemplate {
public:
    static SubchipTemplate* Make(const SubchipType& type);
    // LevelParseError "invalid_subchip_id" for any id but "energycube".
    static SubchipTemplate* Read(kestrel::IRead& read);

    // Sets the kind; returns this template.
    SubchipTemplate& setType(const SubchipType& type) {
        type_ = &type;
        return *this;
    }
    // Only "id".
    void store(kestrel::IStore& store) const;
    void dispose();

    const SubchipType* type() const { return type_; }

private:
    friend class kestrel::FreeList<SubchipTemplate>;
    friend class SubchipRegistry;
    SubchipTemplate() = default;
    const SubchipType* type_ = nullptr;
};

}  // namespace match3
