#pragma once
// The subchip kinds: the energy cube alone, with one shared template of it for the engine's
// wave generator. That template is never put into a cell and never disposed.

namespace kestrel {
class IRead;
}

namespace match3 {

class SubchipTemplate;
class SubchipType;

class SubchipRegistry {
public:
    static const SubchipType& Energycube();
    static const SubchipTemplate& EnergycubeTemplate();
    // The kind stored in the current object; LevelParseError "invalid_subchip_id" for any id
    // but "energycube".
    static const SubchipType& Read(kestrel::IRead& read);
};

}  // namespace match3
