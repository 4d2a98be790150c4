#pragma once
// The chips of the combo being carried out, handed to the combo goal event. There is one
// instance for the whole program, refilled for every combo: receivers read it during the
// event and never keep it.

namespace match3 {

class Chip;
class Combo;

class ComboInstance {
public:
    // Fills the single instance and returns it.
    static ComboInstance& Temp(Chip* primary, Chip* secondary, const Combo* combo);

    Chip* primary = nullptr;
    Chip* secondary = nullptr;
    const Combo* combo = nullptr;
};

}  // namespace match3
