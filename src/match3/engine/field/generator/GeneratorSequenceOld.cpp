/*
 * Turns a text of characters into chips, one doGenerate call per chip, with the read position and
 * the override level carried from call to call. doGenerate lets readStep interpret the text,
 * weighs the result against special generation and falls back to the parent's default chip.
 * readStep moves the position itself, so what it has read stays read even when its chip is
 * replaced. Save and Read keep the text with both numbers, so a loaded sequence goes on at the
 * same character.
 */
#include "match3/engine/field/generator/GeneratorSequenceOld.h"

#include <limits>
#include <utility>

#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/chip/BombChip.h"
#include "match3/engine/field/chip/DiamondChip.h"
#include "match3/engine/field/chip/FoodChip.h"
#include "match3/engine/field/chip/LineChip.h"
#include "match3/engine/field/chip/MineChip.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/chip/OmniChip.h"
#include "match3/engine/field/chip/TintChip.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/sequence/GeneratorProducer.h"
#include "match3/level/Color.h"
#include "match3/level/Direction.h"
#include "random/JavaLCG.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/FreeList.h"

namespace match3 {

namespace {

// The pending colour before a colour character was read.
constexpr int32_t NoColor = -1;

// Characters that end a step whose colour is pending; the next step reads them again.
bool endsStep(char ch) {
    // None of these characters makes use of a colour read before it, so the colour has to be spent
    // first. "B" and "L" are not listed because they take the pending colour, as in "3B".
    switch (ch) {
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case 'S':
        case '0':
        case '?':
        case 'd':
        case 'O':
        case '_':
        case '{':
        case '}':
            return true;
        default:
            return false;
    }
}

// The colour id a character names, or NoColor.
int32_t colorIdOf(char ch) {
    if (ch >= '1' && ch <= '6')
        return ch - '0';
    if (ch == 'S')
        return Color::ColorSuperID;
    // 0 differs from NoColor: the step counts as having a colour and will end in a chip, but
    // levelColorOf turns the 0 into a weighted draw.
    if (ch == '0' || ch == '?')
        return 0;
    return NoColor;
}

// None (a weighted draw) for the colour 0 and for no colour.
const Color* levelColorOf(int32_t id) {
    return id > 0 ? Color::ByID(id) : nullptr;
}

// The override level only counts as zero or not; a text that raises it in an endless loop
// stops at the bound instead of overflowing.
int32_t step(int32_t level, int32_t by) {
    if (by > 0 && level == std::numeric_limits<int32_t>::max())
        return level;
    if (by < 0 && level == std::numeric_limits<int32_t>::min())
        return level;
    return level + by;
}

}  // namespace

GeneratorSequenceOld* GeneratorSequenceOld::Make(GeneratorNode& parent, std::string text) {
    GeneratorSequenceOld* s = kestrel::FreeList<GeneratorSequenceOld>::Shared().Take();
    s->parent = &parent;
    s->sequence = std::move(text);
    s->seqPointer = 0;
    s->overrideLevel = 0;
    return s;
}

GeneratorSequenceOld* GeneratorSequenceOld::Read(GeneratorNode& parent, kestrel::IRead& archive) {
    const int32_t position = archive.readInt("seqp", 0);
    const int32_t level = archive.readInt("override", 0);
    GeneratorSequenceOld* s =
        Make(parent, archive.readString("sequence", std::nullopt).value_or(""));
    // A position equal to the length is accepted and means that the text has been read to its end:
    // for "12B" the positions 0 to 3 pass and 4 is refused.
    if (position < 0 || static_cast<size_t>(position) > s->sequence.size()) {
        // The size is taken before dispose empties the text, and the object goes back to the pool
        // before the throw because no caller will receive it.
        const size_t size = s->sequence.size();
        s->dispose();
        throw EngineExternalError("invalid_generator_sequence",
                                  "legacy generator sequence position " + std::to_string(position) +
                                      " lies outside its text of length " + std::to_string(size));
    }
    s->seqPointer = position;
    s->overrideLevel = level;
    return s;
}

void GeneratorSequenceOld::save(kestrel::IStore& store) const {
    if (seqPointer != 0)
        store.storeInt("seqp", seqPointer);
    if (overrideLevel != 0)
        store.storeInt("override", overrideLevel);
    if (!sequence.empty())
        store.storeStringID("sequence", sequence);
}

void GeneratorSequenceOld::dispose() {
    // Clearing alone would keep the text's buffer for as long as the object waits in the free
    // list.
    sequence.clear();
    sequence.shrink_to_fit();
    parent = nullptr;
    kestrel::FreeList<GeneratorSequenceOld>::Shared().Give(this);
}

Chip* GeneratorSequenceOld::doGenerate(Field& field, CellEdge& edge, EngineCell& cell, bool active,
                                       kestrel::JavaLCG& rng) {
    GeneratorNode& node = *parent;
    int32_t pending = NoColor;
    Chip* chip = nullptr;
    if (!sequence.empty())
        chip = readStep(field, edge, cell, active, rng, pending);
    // Special generation is asked when the text gave no chip for an active cell, or whenever the
    // override level is not 0. In the second case its chip replaces the one from the text; if it
    // yields none, the text's chip stays. For "{3B" the level is 1, a bomb of colour 3 is made,
    // and special generation is then asked with colour 3.
    if ((!chip && active) || overrideLevel != 0) {
        if (Chip* special =
                node.generateSpecial(field, edge, cell, active, levelColorOf(pending))) {
            if (chip)
                chip->dispose();
            chip = special;
        }
    }
    // No colour is passed on, because readStep itself asks for a default chip when a colour is
    // pending.
    if (!chip)
        chip = node.generateDefault(field, active);
    return chip;
}

Chip* GeneratorSequenceOld::readStep(Field& field, CellEdge& edge, EngineCell& cell, bool active,
                                     kestrel::JavaLCG& rng, int32_t& pending) {
    GeneratorNode& node = *parent;
    const Direction* direction = nullptr;
    bool fish = false;
    Chip* chip = nullptr;
    // This and the next helper look at the pending colour when they are called, not here, so they
    // see the colour the step has read by then.
    const auto defaultChip = [&] {
        return node.generateDefault(field, active, levelColorOf(pending));
    };
    const auto colored = [&](Chip* made) {
        made->colorize(node.generateColor(field, active, levelColorOf(pending)));
        return made;
    };
    const int32_t size = static_cast<int32_t>(sequence.size());
    // A step that makes a chip reads no character more than twice (once up to a ")", once
    // after returning to its "("); past that it is going round a loop that makes nothing.
    int32_t budget = 2 * size + 2;
    // Every turn takes one from the budget, also one that only jumps back. "()" has a budget of 6,
    // so its step ends after six turns without a chip.
    while (seqPointer < size && budget-- > 0) {
        const char ch = sequence[static_cast<size_t>(seqPointer)];
        // The position stays on this character, and the next step reads it with no colour pending:
        // "35B" gives a default chip asked for in colour 3, then a bomb of colour 5. The break
        // leads to the code after the loop, where a fish mark is still applied.
        if (pending != NoColor && endsStep(ch)) {
            chip = defaultChip();
            break;
        }
        // The level is a member and outlasts the step, so a "{" also governs later steps until a
        // "}" takes it back to 0.
        if (ch == '{' || ch == '}') {
            overrideLevel = step(overrideLevel, ch == '{' ? 1 : -1);
            ++seqPointer;
            continue;
        }
        // While special generation delivers, the position stays on "_" and the next step asks
        // again. The text goes on behind it only once nothing comes.
        if (ch == '_') {
            chip = node.generateSpecial(field, edge, cell, active);
            if (chip)
                break;
            ++seqPointer;
            continue;
        }
        if (ch == '(') {
            ++seqPointer;
            continue;
        }
        // Goes back to the nearest "(" on the left, or to the start of the text if there is none;
        // nesting is not counted. "1*(2*)" gives a chip of colour 1 once and then chips of colour
        // 2 without end.
        if (ch == ')') {
            while (seqPointer > 0 && sequence[static_cast<size_t>(seqPointer)] != '(')
                --seqPointer;
            continue;
        }
        bool fishEnds = false;
        switch (ch) {
            case '|':
                direction = &Direction::Vertical;
                break;
            case '-':
                direction = &Direction::Horizontal;
                break;
            case '*':
                chip = colored(NormalChip::Make(field));
                break;
            case 'B':
                chip = colored(BombChip::Make(field));
                break;
            case 'M':
                chip = colored(MineChip::Make(field));
                break;
            case 'T':
                chip = colored(TintChip::Make(field));
                break;
            case 'L':
                // A "|" or "-" earlier in the same step fixes the direction and saves the draw, so
                // "L" and "|L" leave rng in different states. The draw comes before the colour is
                // generated.
                if (!direction)
                    direction = rng.nextInt(2) != 0 ? &Direction::Horizontal : &Direction::Vertical;
                chip = colored(LineChip::Make(field, *direction));
                break;
            case 'O':
                chip = OmniChip::Make(field);
                break;
            case 'd':
                chip = DiamondChip::Make(field);
                break;
            case '@':
                chip = FoodChip::Make(field, 0);
                break;
            case 'f':
                // A second fish ends the step; the next one starts at this "f".
                if (fish) {
                    chip = defaultChip();
                    fishEnds = true;
                }
                fish = true;
                break;
            default:
                if (colorIdOf(ch) != NoColor)
                    pending = colorIdOf(ch);
                break;
        }
        // A second "f" stays unread so that it can open the next step: "ff" gives two fishy
        // default chips in two steps.
        if (!fishEnds)
            ++seqPointer;
        if (chip) {
            if (fish)
                sequence::GeneratorProducer::fishyficate(chip);
            return chip;
        }
    }
    // Reached after a break, at the end of the text or with the budget used up. A colour or fish
    // mark that found no chip still gets one: "4" alone ends as a default chip asked for in colour
    // 4.
    if (!chip && (pending != NoColor || fish))
        chip = defaultChip();
    if (chip && fish)
        sequence::GeneratorProducer::fishyficate(chip);
    return chip;
}

}  // namespace match3
