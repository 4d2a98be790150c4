#pragma once
// The dog and sausage pictures of a match screen, made through the resource builder's required
// lookups (the fallback picture with a warning when one is missing). initialize then records
// that it ran with the debug line "Initialized DogResources" (sender "field-resources").

#include "display/tree/DisplayObject.h"

namespace match3 {

class ResourceBuilder;

class DogResources {
public:
    void initialize(ResourceBuilder& builder);

    kestrel::DisplayObjectRef dogIdle;
    kestrel::DisplayObjectRef sausageBase;
    kestrel::DisplayObjectRef sausageLeft;
    kestrel::DisplayObjectRef sausageRight;
    kestrel::DisplayObjectRef sausageConnector;
};

}  // namespace match3
