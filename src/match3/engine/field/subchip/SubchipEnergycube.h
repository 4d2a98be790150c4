#pragma once
// The energy cube: the one subchip kind. It spreads from hits that start on a cell holding
// one, and flows under the chips along the board's gravity. Pooled; no saved keys of its own.

#include <string_view>

#include "match3/engine/field/subchip/Subchip.h"

namespace kestrel {
class IRead;
}  // namespace kestrel

namespace match3 {

class SubchipEnergycube final : public Subchip {
public:
    static constexpr std::string_view ID = "energycube";

    static SubchipEnergycube* Make();
    // A fresh cube; it reads nothing.
    static SubchipEnergycube* Read(kestrel::IRead& read);

    void dispose() override;
    std::string_view getID() const override { return ID; }
    bool isEnergycube() const override { return true; }

protected:
    std::string_view className() const override { return "SubchipEnergycube"; }
};

}  // namespace match3
