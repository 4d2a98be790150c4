#pragma once
// Told when an atlas becomes ready (its pieces carry their texture) and when it is released.

namespace kestrel {

class Atlas;

class IAtlasListener {
public:
    virtual ~IAtlasListener() = default;
    virtual void onAtlasReady(Atlas& atlas) = 0;
    virtual void onAtlasUnready(Atlas& atlas) = 0;
};

}  // namespace kestrel
