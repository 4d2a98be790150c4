/*
 * Keeps one generator's settings as serialized bytes and writes them onto other cell sides.
 * Copying stores the found generator through an archive; pasting has PutGenerator provide a
 * target, then reads the bytes into it. Callers share the buffer through Instance(), so what one
 * tool copies another can paste.
 */
#include "match3/editor/canvas/tool/ToolGeneratorCopyMixin.h"

#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/level/Side.h"
#include "match3/level/generator/Generator.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/StoreBinaryArchive.h"

namespace match3 {

ToolGeneratorCopyMixin& ToolGeneratorCopyMixin::Instance() {
    // Created on first use and not destroyed at exit.
    static ToolGeneratorCopyMixin* instance = new ToolGeneratorCopyMixin();
    return *instance;
}

void ToolGeneratorCopyMixin::tryCopyGenerator(CanvasField& canvas, int32_t row, int32_t column,
                                              const Side& side) {
    if (!canvas.structurePrimitives)
        return;
    Generator* generator = canvas.structurePrimitives->findLevelGenerator(row, column, side);
    if (!generator)
        return;
    // Written into a scratch buffer first, so that a failed write leaves the old copy.
    kestrel::ByteArray written;
    kestrel::StoreBinaryArchive archive;
    archive.setData(written);
    generator->store(archive);
    archive.finalize();
    copy_ = std::move(written);
}

bool ToolGeneratorCopyMixin::PutGenerator(CanvasField& canvas, int32_t row, int32_t column,
                                          const Side& side) {
    CanvasStructurePrimitives* primitives = canvas.structurePrimitives;
    if (!primitives || !side.straight)
        return false;
    // A generator already there keeps its settings and counts as success.
    if (primitives->findLevelGenerator(row, column, side))
        return true;
    primitives->addGenerator(Generator::Make(row, column, side));
    // Looked up again because adding may not have taken effect; callers rely on true meaning that
    // the lookup succeeds.
    return primitives->findLevelGenerator(row, column, side) != nullptr;
}

void ToolGeneratorCopyMixin::tryPasteGenerator(CanvasField& canvas, int32_t row, int32_t column,
                                               const Side& side) {
    // PutGenerator must stay first in this condition: with an empty buffer it still places a
    // default generator before the return.
    if (!PutGenerator(canvas, row, column, side) || copy_.length() == 0)
        return;
    Generator* generator = canvas.structurePrimitives->findLevelGenerator(row, column, side);
    // The same buffer serves repeated pastes, so reading has to restart at its beginning.
    copy_.setPosition(0);
    kestrel::ReadBinaryArchive archive;
    archive.setData(copy_);
    generator->read(archive);
    archive.finalize();
    // The read changes the generator directly, so the primitives have to be told of the edit.
    canvas.structurePrimitives->onGeneratorEdited(row, column, side);
}

}  // namespace match3
