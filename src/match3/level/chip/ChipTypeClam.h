#pragma once
// The clam chip kind, opened or closed. Made only by ChipRegistry.

#include "match3/level/chip/ChipType.h"

namespace match3 {

class ChipTypeClam : public ChipType {
public:
    bool is_open() const { return open_; }
    // "Clam(opened)" or "Clam(closed)".
    std::string getName() const override;

protected:
    // "opened" (boolean).
    void storeData(kestrel::IStore& store) const override;

private:
    friend class ChipRegistry;
    explicit ChipTypeClam(bool open);
    bool open_;
};

}  // namespace match3
