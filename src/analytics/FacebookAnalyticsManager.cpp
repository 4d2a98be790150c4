#include "analytics/FacebookAnalyticsManager.h"

#include <charconv>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "error/Error.h"

namespace kestrel {

namespace {

// A leaf's path and the leaf itself, which the walk does not copy: the output copies each value
// once, from here.
using Leaves = std::vector<std::pair<std::string, std::reference_wrapper<const Value>>>;

bool IsLeaf(const Value& value) {
    return value.isBool() || value.isNumber() || value.isString();
}

// The number of leaves under a value, so the output is allocated once; containers beyond the
// depth bound are left to the walk, which refuses them.
size_t CountLeaves(const Value& value, int depth) {
    if (depth > FacebookAnalyticsManager::MaxDepth)
        return 0;
    size_t count = 0;
    if (value.isRecord()) {
        for (const auto& entry : *value.asRecord())
            count += IsLeaf(entry.second) ? 1 : CountLeaves(entry.second, depth + 1);
    } else if (value.isArray()) {
        for (const Value& child : *value.asArray())
            count += IsLeaf(child) ? 1 : CountLeaves(child, depth + 1);
    }
    return count;
}

// One depth-first walk that lists every leaf under its dotted path. path_ holds the path of
// the container being walked, with its trailing "." (empty at the top).
class Flattener {
public:
    explicit Flattener(Leaves& out) : out_(out) {}

    void top(const Value& value) {
        if (IsLeaf(value))
            out_.emplace_back(std::string(), std::cref(value));
        else
            container(value, 0);
    }

    // Whether some key holds a ".", the only way two paths can be the same text.
    bool dotted = false;

private:
    void container(const Value& value, int depth) {
        if (value.isRecord()) {
            deeper(depth);
            for (const auto& [key, child] : *value.asRecord())
                visit(key, child, depth);
        } else if (value.isArray()) {
            deeper(depth);
            const ValueArray& list = *value.asArray();
            char digits[24];
            for (size_t i = 0; i < list.size(); ++i) {
                const char* end = std::to_chars(digits, digits + sizeof digits, i).ptr;
                visit(std::string_view(digits, static_cast<size_t>(end - digits)), list[i], depth);
            }
        } else if (!value.isNullish()) {
            throw TypeError("facebook event parameter '" + path_.substr(0, path_.size() - 1) +
                            "' is a " + value.typeName() + ", not a plain value");
        }
    }
    void deeper(int depth) const {
        if (depth >= FacebookAnalyticsManager::MaxDepth)
            throw RangeError("facebook event parameter '" + path_.substr(0, path_.size() - 1) +
                             "' is nested deeper than " +
                             std::to_string(FacebookAnalyticsManager::MaxDepth) + " levels");
    }
    void visit(std::string_view key, const Value& child, int depth) {
        if (key.find('.') != std::string_view::npos)
            dotted = true;
        const size_t mark = path_.size();
        path_.append(key);
        if (IsLeaf(child)) {
            out_.emplace_back(path_, std::cref(child));
        } else {
            path_.push_back('.');
            container(child, depth + 1);
        }
        path_.resize(mark);
    }

    Leaves& out_;
    std::string path_;
};

}  // namespace

FacebookAnalyticsManager& FacebookAnalyticsManager::Instance() {
    static FacebookAnalyticsManager instance;
    return instance;
}

void FacebookAnalyticsManager::send_event(const std::string& event, const Value& params) {
    if (!connection_)
        return;
    connection_->send_event(event, Flatten(params.isNullish() ? Value(Record{}) : params));
}

Record FacebookAnalyticsManager::Flatten(const Value& params) {
    Leaves leaves;
    leaves.reserve(IsLeaf(params) ? 1 : CountLeaves(params, 0));
    Flattener flattener(leaves);
    flattener.top(params);
    Record flat;
    flat.appendRange(std::make_move_iterator(leaves.begin()),
                     std::make_move_iterator(leaves.end()));
    if (!flattener.dotted)
        return flat;
    // Same keys: the later value wins, in the place of the first.
    std::unordered_map<std::string, size_t> index;
    std::vector<std::pair<std::string, Value>> unique;
    for (auto& entry : flat) {
        auto [at, fresh] = index.emplace(entry.first, unique.size());
        if (fresh)
            unique.push_back(std::move(entry));
        else
            unique[at->second].second = std::move(entry.second);
    }
    Record deduplicated;
    deduplicated.appendRange(std::make_move_iterator(unique.begin()),
                             std::make_move_iterator(unique.end()));
    return deduplicated;
}

}  // namespace kestrel
