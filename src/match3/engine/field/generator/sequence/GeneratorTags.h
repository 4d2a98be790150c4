#pragma once
// One step of a generator sequence: its tags gathered into one group per producer layer, in
// the order the layers first received something, each group with the numbers and nested
// sequences that came with its tags. Records and groups come from free lists; the caller of
// the take that filled a record owns it and gives it back with dispose.

#include <cstdint>
#include <vector>

namespace match3::sequence {

class Generator;
class ProducerLayer;
class ProducerTag;

class GeneratorTagsGroup {
public:
    static GeneratorTagsGroup* Make(const ProducerLayer* layer);
    // Empties the lists (they keep their storage) and returns the group to its free list.
    void dispose();

    void add(const ProducerTag& tag) { tags.push_back(&tag); }
    void add_numbers(int32_t number) { numbers.push_back(number); }
    // The nested sequence itself, not a copy: it stays owned by its literal.
    void add_generator(Generator& node) { generators.push_back(&node); }

    // None: the group of tags without a layer (level tags, numbers, nested sequences alone).
    const ProducerLayer* layer = nullptr;
    std::vector<const ProducerTag*> tags;
    std::vector<int32_t> numbers;
    std::vector<Generator*> generators;
};

class GeneratorTags {
public:
    static GeneratorTags* Make();
    // Disposes every group and returns the record to its free list.
    void dispose();

    // The record's group of that layer, made and appended when there is none yet.
    GeneratorTagsGroup& get_group(const ProducerLayer* layer);
    const std::vector<GeneratorTagsGroup*>& get_groups() const { return groups_; }

private:
    std::vector<GeneratorTagsGroup*> groups_;
};

}  // namespace match3::sequence
