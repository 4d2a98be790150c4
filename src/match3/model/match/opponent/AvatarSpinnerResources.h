#pragma once
// What every spinner picture of the application draws with: the circle program and its vertex
// layout of 7 words (the 2D renderer's position, texture coordinates and packed colour, then
// the two circle coordinates). The avatar registry makes one; each picture shares it, so that
// a picture left in the tree past a registry replaced at a reload still draws with a program
// of its own. The program follows the device's context losses as every render resource does.

#include "render/RenderProgram.h"
#include "render/VertexDescriptor.h"

namespace kestrel {
class RenderDevice;
}

namespace match3 {

class AvatarSpinnerResources {
public:
    static constexpr int32_t WordsPerVertex = 7;

    explicit AvatarSpinnerResources(kestrel::RenderDevice& device);
    AvatarSpinnerResources(const AvatarSpinnerResources&) = delete;
    AvatarSpinnerResources& operator=(const AvatarSpinnerResources&) = delete;

    const kestrel::RenderProgram& circleProgram() const { return circleProgram_; }
    const kestrel::VertexDescriptor& vertexDescriptor() const { return vertexDescriptor_; }

private:
    kestrel::RenderProgram circleProgram_;
    const kestrel::VertexDescriptor vertexDescriptor_;
};

}  // namespace match3
