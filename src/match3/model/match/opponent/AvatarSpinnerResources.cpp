/*
 * Pairs the circle shaders with the layout of their vertices. Each layout entry gives attribute,
 * word offset and format: two floats at 0, two at 2, four colour bytes in the single word at 4 and
 * two floats at 5, which ends at word 7.
 */
#include "match3/model/match/opponent/AvatarSpinnerResources.h"

#include "match3/model/match/opponent/AvatarCircleProgram.h"
#include "render/RenderDevice.h"

namespace match3 {

AvatarSpinnerResources::AvatarSpinnerResources(kestrel::RenderDevice& device)
    : circleProgram_(device, AvatarCircleProgram::VS, AvatarCircleProgram::FS),
      vertexDescriptor_(WordsPerVertex, {{0, 0, kestrel::RenderDevice::VBO_FORMAT_FLOAT2},
                                         {1, 2, kestrel::RenderDevice::VBO_FORMAT_FLOAT2},
                                         {2, 4, kestrel::RenderDevice::VBO_FORMAT_BYTES4},
                                         {3, 5, kestrel::RenderDevice::VBO_FORMAT_FLOAT2}}) {}

}  // namespace match3
