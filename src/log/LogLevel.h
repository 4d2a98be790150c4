#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// The six message levels; handlers test for particular values, nothing compares the numbers.
class LogLevel {
public:
    static const LogLevel TRACE, DEBUG, INFO, WARNING, ERROR, CRITICAL;

    int level() const { return level_; }
    const char* name() const { return name_; }
    bool operator==(const LogLevel& o) const { return level_ == o.level_; }

    // The level with exactly this name (case included); any other text gives ERROR.
    static const LogLevel& FromString(std::string_view name);

private:
    constexpr LogLevel(int level, const char* name) : level_(level), name_(name) {}
    int level_;
    const char* name_;
};

}  // namespace kestrel
