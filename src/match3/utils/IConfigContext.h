#pragma once
// What a configuration record needs from whoever fills it: the scale that turns lengths
// written in the configuration (cells) into the record's units (pixels).

namespace match3 {

class IConfigContext {
public:
    virtual ~IConfigContext() = default;
    virtual double getLengthScale() const = 0;
};

}  // namespace match3
