/*
 * Forwards log lines to the page through JSHost and reads the page's collected log back into one
 * buffer. The host is looked up at each use, so the handler may be created before the host is
 * installed.
 */
#include "match3/service/jsapi/JSLogHandler.h"

#include <string>

#include "log/DebugFormat.h"
#include "match3/service/jsapi/JSHost.h"

namespace match3 {

namespace {

// The page's level words: critical lines are errors to the page.
const char* PageLevel(const kestrel::LogLevel& level) {
    return level == kestrel::LogLevel::CRITICAL ? "error" : level.name();
}

}  // namespace

JSLogHandler::JSLogHandler() {
    buffer_.bytes().reserve(BUFFER_CAPACITY);
}

bool JSLogHandler::willAccept(const kestrel::LogLevel&) {
    return JSHost::Instance() != nullptr;
}

void JSLogHandler::log(const kestrel::LogLevel& level, std::string_view sender,
                       std::string_view tmpl, const kestrel::Value& data) {
    JSHost* host = JSHost::Instance();
    // Checked again because log does not rely on willAccept having been asked first.
    if (!host)
        return;
    host->log(PageLevel(level),
              std::string(sender) + ": " + kestrel::DebugFormat::FormatMessage(tmpl, data));
}

kestrel::ByteArray JSLogHandler::getCollectedLog() {
    buffer_.clear();
    if (JSHost* host = JSHost::Instance())
        buffer_.writeUTFBytes(host->get_collected_log());
    // Writing moves the position to the end; back at 0, a reader starts with the first byte.
    buffer_.setPosition(0);
    return buffer_;
}

}  // namespace match3
