#pragma once
// The dog and sausage pictures of a match screen, made through the resource builder.
//
// First cut: initialize records that it ran with the debug line "Initialized DogResources"
// (sender "field-resources"); the pictures come with the dog views.
// Issue 66 builds the rest.

namespace match3 {

class ResourceBuilder;

class DogResources {
public:
    void initialize(ResourceBuilder& builder);
};

}  // namespace match3
