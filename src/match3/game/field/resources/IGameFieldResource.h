#pragma once
// A resource group of the match screen: it looks up its symbols through the screen's
// resource builder when the screen's resources initialise it (at once for the groups made
// by the constructor, on first request for the others).

namespace kestrel {
class ApplicationContext;
}

namespace match3 {

class ResourceBuilder;

class IGameFieldResource {
public:
    virtual ~IGameFieldResource() = default;
    virtual void initialize(kestrel::ApplicationContext& context, ResourceBuilder& builder) = 0;
};

}  // namespace match3
