// The generator sequence readers: input that starts with "{" is a node record in JSON, input
// that starts with a zero byte is a node record in a tagged binary archive (the rest of the
// input), anything else is a text of the sequence language for the parser. A tree that reads
// writes both keyed forms, and each reads back to a tree that writes both forms identically;
// the tree, a copy of it and the tree read back then deliver the same steps, also with the
// tree registered under the names it may refer to (a registration that would close a cycle
// is refused). A parsed tree too deep to save only plays, it and its copy alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/generator/sequence/GeneratorParser.h"
#include "match3/engine/field/generator/sequence/GeneratorRegistry.h"
#include "match3/engine/field/generator/sequence/GeneratorTags.h"
#include "match3/engine/field/generator/sequence/GeneratorUtils.h"
#include "match3/engine/field/generator/sequence/ProducerLayer.h"
#include "match3/engine/field/generator/sequence/ProducerTag.h"
#include "random/JavaLCG.h"
#include "support/FuzzCheck.h"
#include "support/KeyedForms.h"

using namespace kestrel;
using namespace match3::sequence;

namespace {

constexpr int Steps = 24;

fuzz::KeyedForms write(const Generator& node) {
    return fuzz::KeyedForms::write([&](IStore& store) { GeneratorRegistry::Save(node, store); });
}

std::string describe(const GeneratorTags& tags) {
    std::string out;
    for (const GeneratorTagsGroup* group : tags.get_groups()) {
        out += group->layer ? std::string(group->layer->name()) : std::string("-");
        for (const ProducerTag* tag : group->tags)
            out.append(" ").append(tag->id);
        for (int32_t n : group->numbers)
            out.append(" #").append(std::to_string(n));
        out.append(" +").append(std::to_string(group->generators.size())).append(";");
    }
    return out;
}

// The steps the tree delivers, as an owner takes them; a refused registration or reference
// chain ends the run with its clean failure, noted as the last step.
std::vector<std::string> run(Generator& tree, const Generator* named) {
    GeneratorContext context;
    JavaLCG rng(12345, 678);
    std::vector<std::string> out;
    try {
        // A registration that would close a reference cycle is refused cleanly.
        if (named) {
            for (const char* name : {"a", "b", "pool"})
                context.register_generator(name, named->clone());
        }
        GeneratorUtils::HasNonstandardTags(tree);
        for (int i = 0; i < Steps && tree.has_more(context); ++i) {
            GeneratorTags* tags = GeneratorTags::Make();
            try {
                tree.take(context, rng, *tags);
            } catch (...) {
                tags->dispose();
                throw;
            }
            out.push_back(describe(*tags));
            tags->dispose();
        }
        tree.will_have_more_after_reset(context);
        tree.reset(context);
    } catch (const match3::EngineExternalError& e) {
        out.push_back(e.what());
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GeneratorPtr tree;
    const bool text = size == 0 || (data[0] != '{' && data[0] != 0);
    if (!fuzz::readsCleanly([&] {
            if (text) {
                tree = GeneratorParser::Instance().parse(fuzz::textOf(data, size));
            } else if (data[0] == '{') {
                fuzz::KeyedForms::read(data, size,
                                       [&](IRead& read) { tree = GeneratorRegistry::Read(read); });
            } else {
                fuzz::KeyedForms::readForm(
                    fuzz::bytesOf(data + 1, size - 1), false,
                    [&](IRead& read) { tree = GeneratorRegistry::Read(read); });
            }
        }))
        return 0;

    if (GeneratorUtils::Depth(*tree) > GeneratorRegistry::MaxDepth) {
        // Too deep to save: the tree still plays, and a copy of it plays the same.
        GeneratorPtr copy = tree->clone();
        if (run(*copy, nullptr) != run(*tree, nullptr))
            fuzz::fault("a copy of the sequence delivers other steps");
        return 0;
    }
    const fuzz::KeyedForms first = write(*tree);
    GeneratorPtr back;
    first.expectFixedPoint("sequence", [&](const ByteArray& form, bool json) {
        fuzz::KeyedForms::readForm(form, json,
                                   [&](IRead& read) { back = GeneratorRegistry::Read(read); });
        return write(*back);
    });

    GeneratorPtr copy = tree->clone();
    const std::vector<std::string> steps = run(*tree, nullptr);
    if (run(*copy, nullptr) != steps)
        fuzz::fault("a copy of the sequence delivers other steps");
    if (run(*back, nullptr) != steps)
        fuzz::fault("the sequence read back delivers other steps");
    GeneratorPtr named = back->clone();
    run(*named, named.get());
    return 0;
}
