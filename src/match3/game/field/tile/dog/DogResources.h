#pragma once
// The dog and sausage pictures of a match screen, made through the resource builder's required
// lookup (the missing-object picture with the builder's warning where a symbol is missing).
// initialize records that it ran with the debug line "Initialized DogResources" (sender
// "field-resources").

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
