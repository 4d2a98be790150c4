#pragma once
// The answer of a combo lookup: the combo and whether its chips were met in the reverse of
// the canonical direction (the kind2 chip moved onto the kind1 chip). One interned response
// per combo and direction, never freed, so holders may keep them and compare by identity.

namespace match3 {

class Combo;

class ComboResponse {
public:
    // The one response of the combo in that direction, made on first request.
    static const ComboResponse* Get(const Combo& combo, bool inverse);

    ComboResponse(const ComboResponse&) = delete;
    ComboResponse& operator=(const ComboResponse&) = delete;

    const Combo* combo() const { return combo_; }
    bool inverse() const { return inverse_; }

private:
    ComboResponse(const Combo& combo, bool inverse) : combo_(&combo), inverse_(inverse) {}

    const Combo* combo_;
    bool inverse_;
};

}  // namespace match3
