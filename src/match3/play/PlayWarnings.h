#pragma once
// Writes the warnings and errors of the process logger to a stream while it lives, one line
// each: "<prefix><level>: <sender>: <filled template>". The headless player has no log file,
// and a level read or played with a warning (a task kind it drops, an obsolete kind it
// replaces) must not look like a level read cleanly. The engine's own note of an external
// error it raises (sender "error") is left out: the player prints that error once itself.

#include <ostream>
#include <string>
#include <string_view>

#include "log/Logger.h"

namespace match3 {

class PlayWarnings : public kestrel::ILogHandler {
public:
    explicit PlayWarnings(std::ostream& out, std::string prefix = std::string());
    PlayWarnings(const PlayWarnings&) = delete;
    PlayWarnings& operator=(const PlayWarnings&) = delete;
    ~PlayWarnings() override;

    bool willAccept(const kestrel::LogLevel& level) override;
    void log(const kestrel::LogLevel& level, std::string_view sender, std::string_view tmpl,
             const kestrel::Value& data) override;

private:
    std::ostream& out_;
    std::string prefix_;
};

}  // namespace match3
