#pragma once
// A decision tree of move sequences for one level and seed, and the choice made at one of its
// nodes. The file (big-endian): a u16 root offset; a node is a u16 threshold (the player's
// reference score there), an s8 record count and the records, hardest first; a record is u8
// min, u8 max, u8 move count k, k swaps of four s8 (row1, col1, row2, col2) and a u16 back
// field: the next node lies `back` bytes before that field. Children come before their
// parents, so every step of a walk goes towards the start of the file and a walk ends.
//
// The file comes from the content store: every count and offset is checked before it is
// read, and a breach raises DamagedTree naming the byte. A back field is checked when a walk
// follows it: the records that end the game are never followed, and real trees leave 0 there.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "utils/ByteArray.h"

namespace match3 {

enum class BotDifficulty { Easy, Normal, Hard, VeryEasy };

const char* BotDifficultyId(BotDifficulty difficulty);
// None for a text that names no difficulty.
std::optional<BotDifficulty> ParseBotDifficulty(const std::string& id);

struct DamagedTree : std::runtime_error {
    explicit DamagedTree(size_t offset)
        : std::runtime_error("decision tree damaged at byte " + std::to_string(offset)),
          offset(offset) {}
    size_t offset;
};

struct Subtree {
    int32_t idx = 0;
    int32_t min = 0;
    int32_t max = 0;
    // Where the record's move count is.
    size_t absOffset = 0;
    int32_t moves = 0;
    // Where its back field is.
    size_t backOffset = 0;
};

struct TreeNode {
    int32_t threshold = 0;
    std::vector<Subtree> subtrees;
};

class DecisionTree {
public:
    explicit DecisionTree(std::vector<uint8_t> data) : data_(std::move(data)) {}

    size_t root() const;
    // The node at the offset, every record checked whole but for where its back field leads.
    TreeNode node(size_t offset) const;
    // The offset of the node the record leads to, checked.
    size_t next(const Subtree& record) const;
    // The swap at move `index` of the record.
    std::array<int8_t, 4> move(const Subtree& record, int32_t index) const;
    size_t size() const { return data_.size(); }

private:
    uint32_t u8(size_t at) const;
    uint32_t u16(size_t at) const;

    std::vector<uint8_t> data_;
};

// What a decision knows besides the node.
struct DecisionInput {
    BotDifficulty difficulty = BotDifficulty::Normal;
    bool close = false;
    // The bot engine's.
    int32_t turn = 0;
    int32_t movesLeft = 0;
    // The player's score at a turn (the predicted score for turns not yet ended).
    std::function<int32_t(int32_t turn)> scoreAt;
    std::function<int32_t()> predicted;
    // A uniform draw below k.
    std::function<int32_t(int32_t k)> nextInt;
    // The comparison score of the latest earlier decision that set one (0 before any).
    int32_t heldScore = 0;
};

struct Decision {
    // Index into `subtrees` as sorted for the choice.
    int32_t choice = 0;
    std::string reason;
    std::vector<Subtree> subtrees;
    // The comparison score this decision set, if any.
    std::optional<int32_t> score;
    // "(min-max), ->(min)<- , ..."
    std::string choiceText() const;
};

Decision Decide(const TreeNode& node, const DecisionInput& input);

}  // namespace match3
