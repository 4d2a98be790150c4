#include "match3/play/PlayWarnings.h"

#include <utility>

#include "log/DebugFormat.h"
#include "log/LogLevel.h"

namespace match3 {

PlayWarnings::PlayWarnings(std::ostream& out, std::string prefix)
    : out_(out), prefix_(std::move(prefix)) {
    kestrel::Log.addHandler(this);
}

PlayWarnings::~PlayWarnings() {
    kestrel::Log.removeHandler(this);
}

bool PlayWarnings::willAccept(const kestrel::LogLevel& level) {
    return level == kestrel::LogLevel::WARNING || level == kestrel::LogLevel::ERROR ||
           level == kestrel::LogLevel::CRITICAL;
}

void PlayWarnings::log(const kestrel::LogLevel& level, std::string_view sender,
                       std::string_view tmpl, const kestrel::Value& data) {
    // The engine notes every external error it raises; each one leaves the engine, and the
    // player reports it once where it stops the game.
    if (sender == "error" && tmpl.rfind("EngineExternalError ", 0) == 0)
        return;
    out_ << prefix_ << level.name() << ": " << sender << ": "
         << kestrel::DebugFormat::FormatMessage(tmpl, data) << "\n";
    out_.flush();
}

}  // namespace match3
