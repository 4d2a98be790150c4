#pragma once
// The native extension's resource facade: declares nothing, and nothing calls it; it stands
// as the extension's resource side stands, empty.

namespace kestrel {

class IResourceANE {
public:
    virtual ~IResourceANE() = default;
};

class ResourceANE : public IResourceANE {
public:
    static ResourceANE& Instance() {
        static ResourceANE instance;
        return instance;
    }
};

}  // namespace kestrel
