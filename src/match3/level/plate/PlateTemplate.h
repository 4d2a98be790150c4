#pragma once
// The plate on one border: a reference to its kind. Plate templates are not recycled:
// dispose clears the kind and deletes the template, so the former holder must not use it.

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class PlateType;

class PlateTemplate {
public:
    static PlateTemplate* Make(const PlateType& type);
    // LevelDataError "invalid_plate_type" when the stored id is not a plate id.
    static PlateTemplate* Read(kestrel::IRead& read);

    void store(kestrel::IStore& store) const;
    void dispose();

    const PlateType* type = nullptr;

private:
    PlateTemplate() = default;
    ~PlateTemplate() = default;
};

}  // namespace match3
