/*
 * Reads nodes out of the tree's bytes and picks one record of a node for the bot to play. A walk
 * starts at root(), reads a node, lets Decide choose a record, plays its swaps through move() and
 * goes on with next(). Reads go through the bounds-checked u8 and u16, so a short or broken file
 * ends in DamagedTree. Decide keeps no state: the scores and the random draw come in with its
 * input, and a comparison score worth keeping goes back in the decision.
 */
#include "match3/game/opponent/DecisionTree.h"

#include <algorithm>

namespace match3 {

const char* BotDifficultyId(BotDifficulty difficulty) {
    switch (difficulty) {
        case BotDifficulty::Easy:
            return "easy";
        case BotDifficulty::Normal:
            return "normal";
        case BotDifficulty::Hard:
            return "hard";
        case BotDifficulty::VeryEasy:
            return "very_easy";
    }
    return "normal";
}

// Compares against BotDifficultyId so both directions share one spelling; the match is exact, case
// included.
std::optional<BotDifficulty> ParseBotDifficulty(const std::string& id) {
    for (BotDifficulty d :
         {BotDifficulty::Easy, BotDifficulty::Normal, BotDifficulty::Hard, BotDifficulty::VeryEasy})
        if (id == BotDifficultyId(d))
            return d;
    return std::nullopt;
}

uint32_t DecisionTree::u8(size_t at) const {
    if (at >= data_.size())
        throw DamagedTree(at);
    return data_[at];
}

uint32_t DecisionTree::u16(size_t at) const {
    // The second test catches an offset so large that adding 2 wraps round to a small number.
    if (at + 2 > data_.size() || at + 2 < at)
        throw DamagedTree(at);
    return (uint32_t{data_[at]} << 8) | data_[at + 1];
}

size_t DecisionTree::root() const {
    return u16(0);
}

TreeNode DecisionTree::node(size_t offset) const {
    // Offset 0 holds the root's offset: no node lies there.
    if (offset < 2)
        throw DamagedTree(offset);
    TreeNode node;
    node.threshold = static_cast<int32_t>(u16(offset));
    // The count is signed, so a byte of 128 or more reads as negative and is refused with zero. A
    // node that is returned therefore has 1 to 127 records, and Decide relies on there being at
    // least one.
    const int32_t count = static_cast<int8_t>(u8(offset + 2));
    if (count < 1)
        throw DamagedTree(offset + 2);
    size_t at = offset + 3;
    for (int32_t i = 0; i < count; ++i) {
        Subtree record;
        record.idx = i;
        record.min = static_cast<int32_t>(u8(at));
        record.max = static_cast<int32_t>(u8(at + 1));
        record.absOffset = at + 2;
        record.moves = static_cast<int32_t>(u8(at + 2));
        if (record.moves < 1)
            throw DamagedTree(at + 2);
        // Each swap takes four bytes after the count. A record at 10 with 2 moves has its count at
        // 12, swaps at 13 to 20, the back field at 21, and the following record starts at 23.
        record.backOffset = at + 3 + 4 * static_cast<size_t>(record.moves);
        // Present in every record; where it leads is checked only when a walk follows it,
        // since a record that ends the game may hold anything there (0, often).
        u16(record.backOffset);
        node.subtrees.push_back(record);
        at = record.backOffset + 2;
    }
    return node;
}

size_t DecisionTree::next(const Subtree& record) const {
    const uint32_t back = u16(record.backOffset);
    // The next node lies before the back field and past the root's offset.
    if (back == 0 || back > record.backOffset || record.backOffset - back < 2)
        throw DamagedTree(record.backOffset);
    return record.backOffset - back;
}

// The index must be below the record's move count, since the bounds check covers the file and not
// the record. With the count at 12, swap 1 starts at 17.
std::array<int8_t, 4> DecisionTree::move(const Subtree& record, int32_t index) const {
    const size_t at = record.absOffset + 1 + 4 * static_cast<size_t>(index);
    std::array<int8_t, 4> out{};
    for (size_t i = 0; i < 4; ++i)
        out[i] = static_cast<int8_t>(u8(at + i));
    return out;
}

std::string Decision::choiceText() const {
    std::string out;
    for (size_t i = 0; i < subtrees.size(); ++i) {
        if (i > 0)
            out += ", ";
        const Subtree& s = subtrees[i];
        std::string text = s.min == s.max
                               ? "(" + std::to_string(s.min) + ")"
                               : "(" + std::to_string(s.min) + "-" + std::to_string(s.max) + ")";
        // The choice is matched against the position in the sorted list, not against the record's
        // idx.
        out += static_cast<int32_t>(i) == choice ? " ->" + text + "<- " : text;
    }
    return out;
}

namespace {

// Winning on the last move: first those that reach S, by ascending max with a tie at S last;
// then the rest by ascending min.
void SortLastWin(std::vector<Subtree>& list, int32_t s) {
    // With s = 10, records whose max is 12, 10, 15 and 8 come out as 12, 15, 10, 8: the narrowest
    // clear win leads, and a possible tie is the last resort among those that reach s.
    std::stable_sort(list.begin(), list.end(), [s](const Subtree& a, const Subtree& b) {
        const bool ra = a.max >= s;
        const bool rb = b.max >= s;
        if (ra != rb)
            return ra;
        if (!ra)
            return a.min < b.min;
        const bool ta = a.max == s;
        const bool tb = b.max == s;
        if (ta != tb)
            return tb;
        return a.max < b.max;
    });
}

void SortPreLastWin(std::vector<Subtree>& list, int32_t s) {
    // With a move still to come the biggest lead goes first: for s = 10, max values 12, 10 and 15
    // become 15, 12, 10.
    std::stable_sort(list.begin(), list.end(), [s](const Subtree& a, const Subtree& b) {
        const bool ra = a.max >= s;
        const bool rb = b.max >= s;
        if (ra != rb)
            return ra;
        return ra ? a.max > b.max : a.min < b.min;
    });
}

void SortLastLose(std::vector<Subtree>& list, int32_t s) {
    // Records that may stay below s form the front of the list, the lowest max first, which is the
    // prefix Losing counts.
    std::stable_sort(list.begin(), list.end(), [s](const Subtree& a, const Subtree& b) {
        const bool ra = a.min < s;
        const bool rb = b.min < s;
        if (ra != rb)
            return ra;
        return ra ? a.max < b.max : a.min < b.min;
    });
}

// Counts the leading records whose min is below s and stops at the first that is not, so the list
// must be sorted beforehand. It also fits a hard bot that cannot reach s, whose list is then in
// ascending order of min.
int32_t Losing(const std::vector<Subtree>& list, int32_t s) {
    int32_t k = 0;
    while (k < static_cast<int32_t>(list.size()) && list[static_cast<size_t>(k)].min < s)
        ++k;
    return k;
}

// Without a random source the first record is taken.
int32_t Draw(const DecisionInput& input, int32_t k) {
    return input.nextInt ? input.nextInt(k) : 0;
}

}  // namespace

// The node needs at least one record. Sorting touches the decision's own copy, and the choice
// indexes that copy; the branches are tried in order: first move, last two moves, very easy, then
// the general rule.
Decision Decide(const TreeNode& node, const DecisionInput& input) {
    Decision d;
    d.subtrees = node.subtrees;
    const int32_t n = static_cast<int32_t>(d.subtrees.size());
    const bool hard = input.difficulty == BotDifficulty::Hard;
    if (input.turn == 0) {
        if (input.difficulty == BotDifficulty::Easy ||
            input.difficulty == BotDifficulty::VeryEasy) {
            // Records are stored hardest first, so index 1 is one step easier than the hardest.
            d.choice = n == 1 ? 0 : 1;
            d.reason = n == 1 ? "First move: only one subtree" : "First move: easy subtree";
        } else {
            d.choice = 0;
            d.reason = "First move: hard subtree";
        }
        return d;
    }
    if (input.movesLeft == 1 || input.movesLeft == 2) {
        const bool last = input.movesLeft == 1;
        // The last move compares with the player's score one turn ahead. The move before it reuses
        // the score held from an earlier decision and sets none itself, so the caller's held score
        // stays as it was.
        const int32_t s = last ? input.scoreAt(input.turn + 1) : input.heldScore;
        if (last)
            d.score = s;
        if (hard)
            last ? SortLastWin(d.subtrees, s) : SortPreLastWin(d.subtrees, s);
        else
            SortLastLose(d.subtrees, s);
        d.reason =
            std::string(hard ? "Last move, trying to win vs " : "Last move, trying to lose vs ") +
            std::to_string(s) + "\n  ";
        const int32_t k = Losing(d.subtrees, s);
        if (hard && d.subtrees[0].max >= s) {
            d.choice = 0;
            d.reason += last ? "can win, choosing smallest possible amount"
                             : "can win, choosing safest (largest)";
        } else if (k > 0) {
            // In a close game the last losing index is taken: with k = 3 that is 2, while a draw
            // gives 0, 1 or 2.
            d.choice = last && input.close ? k - 1 : Draw(input, k);
            d.reason += "can lose " + std::to_string(k) + " first choices, rolling " +
                        std::to_string(d.choice) + " at random";
        } else {
            d.choice = 0;
            d.reason += "can only win, choosing smallest possible amount";
        }
        return d;
    }
    if (input.difficulty == BotDifficulty::VeryEasy) {
        const int32_t s = input.predicted();
        d.score = s;
        d.choice = n - 1;
        d.reason = "easiest subtree";
        // Going from the hardest record down, the first that may end below the player's predicted
        // score wins; if none can, the last one stands.
        for (int32_t i = 0; i < n; ++i) {
            if (d.subtrees[static_cast<size_t>(i)].min < s) {
                d.choice = i;
                d.reason = "hardest (yet losing) subtree";
                break;
            }
        }
        return d;
    }
    // The player's score less 3 is measured against the node's threshold: a score of 40 gives 37.
    const int32_t s = input.scoreAt(input.turn) - 3;
    d.score = s;
    // Turn 5 with 7 moves left still counts as the first half; turn 6 with 6 left does not and
    // falls to the threshold comparison, as Normal does throughout.
    if (input.movesLeft > input.turn && input.difficulty == BotDifficulty::Easy) {
        d.choice = n - 1;
        d.reason = "Easy bot, first half";
    } else if (input.movesLeft > input.turn && hard) {
        d.choice = 0;
        d.reason = "Hard bot, first half";
    } else {
        const int32_t t = node.threshold;
        // A player ahead of the threshold meets the hardest record, one behind it the easiest, and
        // a tie takes the middle, index 2 of 4.
        d.choice = s > t ? 0 : s < t ? n - 1 : n / 2;
        d.reason = std::to_string(s) + (s > t ? " > " : s < t ? " < " : " == ") + std::to_string(t);
    }
    return d;
}

}  // namespace match3
