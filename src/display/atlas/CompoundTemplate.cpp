/*
 * Builds and searches compound symbols by calling the same method on each child's template, which
 * may be a compound too. Both recursions count their levels in the one shared Depth, so a cycle
 * ends in an error instead of exhausting the stack.
 */
#include "display/atlas/CompoundTemplate.h"

#include "error/Error.h"

namespace kestrel {
namespace {

int32_t Depth = 0;

// Counts one level of compound recursion for its scope.
class Nesting {
public:
    explicit Nesting(const char* what) {
        // Tested before the increment: a throwing constructor runs no destructor, so Depth must
        // still be unchanged. The 256th level enters at Depth 255, and the 257th finds 256 and
        // throws.
        if (Depth >= CompoundTemplate::MaxNesting)
            throw Error(std::string(what) + " passes " +
                        std::to_string(CompoundTemplate::MaxNesting) +
                        " nested compound symbols (a compound that contains itself?)");
        ++Depth;
    }
    ~Nesting() { --Depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

}  // namespace

void CompoundTemplate::addChild(CompoundChildTemplate child) {
    // Refusing null here lets createInstance() and findAtlases() use child.symbol without a test.
    if (!child.symbol)
        throw Error(child.name ? "compound child \"" + *child.name + "\" has no template"
                               : std::string("unnamed compound child has no template"));
    children_.push_back(std::move(child));
}

DisplayObjectRef CompoundTemplate::createInstance() const {
    const Nesting nesting("createInstance");
    DisplayObjectRef object = DisplayObject::Make();
    for (const CompoundChildTemplate& child : children_) {
        DisplayObjectRef instance = child.symbol->createInstance();
        if (child.name)
            instance->setName(*child.name);
        instance->setColor(child.color);
        // The arguments go row by row, with each translation after its row's two factors.
        instance->transform().setMatrix(
            Matrix2D(child.a, child.b, child.tx, child.c, child.d, child.ty));
        object->appendChild(instance.get());
    }
    return object;
}

void CompoundTemplate::findAtlases(std::vector<AtlasPtr>& out) const {
    const Nesting nesting("findAtlases");
    for (const CompoundChildTemplate& child : children_)
        child.symbol->findAtlases(out);
}

}  // namespace kestrel
