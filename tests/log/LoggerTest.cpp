/*
 * Tests how Logger hands a message to its handlers. Those that accept the level get it together
 * with the sender, the unfilled template and the data, in the order of registration. The Handler
 * double writes what it receives into a list shared by the handlers of a test, so the list shows
 * both the routing and the order. Handlers are added and removed by pointer.
 */
#include "log/Logger.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using kestrel::ILogHandler;
using kestrel::Logger;
using kestrel::LogLevel;
using kestrel::Record;
using kestrel::Value;

namespace {

// Accepts the levels it is given; records "name:level:sender:template:data" per message.
class Handler : public ILogHandler {
public:
    Handler(std::string name, std::vector<const LogLevel*> accepted, std::vector<std::string>& seen)
        : name_(std::move(name)), accepted_(std::move(accepted)), seen_(seen) {}

    bool willAccept(const LogLevel& level) override {
        // Compares the levels themselves, not the pointers.
        for (const LogLevel* l : accepted_)
            if (*l == level)
                return true;
        return false;
    }
    void log(const LogLevel& level, std::string_view sender, std::string_view tmpl,
             const Value& data) override {
        // Only the presence of a record is noted, not its fields, and the template arrives with
        // its placeholders still in it.
        seen_.push_back(name_ + ":" + level.name() + ":" + std::string(sender) + ":" +
                        std::string(tmpl) + ":" + (data.isRecord() ? "rec" : "none"));
        // Runs after the entry is stored, so a hook that throws still leaves a trace of the call.
        if (onLog)
            onLog();
    }

    std::function<void()> onLog;

private:
    std::string name_;
    std::vector<const LogLevel*> accepted_;
    std::vector<std::string>& seen_;
};

TEST(LoggerTest, MessagesGoToEveryHandlerThatAcceptsTheirLevel) {
    Logger logger;
    std::vector<std::string> seen;
    Handler errors("e", {&LogLevel::ERROR, &LogLevel::CRITICAL}, seen);
    Handler all("a",
                {&LogLevel::TRACE, &LogLevel::DEBUG, &LogLevel::INFO, &LogLevel::WARNING,
                 &LogLevel::ERROR, &LogLevel::CRITICAL},
                seen);
    logger.addHandler(&errors);
    logger.addHandler(&errors);  // already present: still one entry
    logger.addHandler(&all);
    // Without handlers no level is accepted.
    EXPECT_FALSE(Logger().willAccept(LogLevel::ERROR));
    EXPECT_TRUE(logger.willAccept(LogLevel::TRACE));

    logger.trace("t", "one");
    logger.debug("d", "two");
    logger.info("i", "three");
    logger.warning("w", "four");
    logger.error("x", "five $(k)", Record{{"k", 1}});
    logger.critical("c", "six");
    // Error and critical appear twice, e before a because e was added first; the double add of e
    // yields no third entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"a:trace:t:one:none", "a:debug:d:two:none",
                                              "a:info:i:three:none", "a:warning:w:four:none",
                                              "e:error:x:five $(k):rec", "a:error:x:five $(k):rec",
                                              "e:critical:c:six:none", "a:critical:c:six:none"}));

    seen.clear();
    logger.removeHandler(&all);
    logger.removeHandler(&all);  // absent: nothing happens
    EXPECT_FALSE(logger.willAccept(LogLevel::INFO));
    logger.info("i", "gone");
    logger.error("x", "kept");
    EXPECT_EQ(seen, (std::vector<std::string>{"e:error:x:kept:none"}));
}

TEST(LoggerTest, AFailingOrRemovedHandlerNeitherRaisesNorStopsTheOthers) {
    Logger logger;
    std::vector<std::string> seen;
    Handler failing("f", {&LogLevel::INFO}, seen);
    Handler removed("r", {&LogLevel::INFO}, seen);
    Handler last("l", {&LogLevel::INFO}, seen);
    // Runs first and, in the middle of the same message, removes the next handler and throws. The
    // removed one is skipped, the last is still called, and the exception stays inside the logger.
    failing.onLog = [&] {
        logger.removeHandler(&removed);
        throw std::runtime_error("handler failed");
    };
    logger.addHandler(&failing);
    logger.addHandler(&removed);
    logger.addHandler(&last);
    EXPECT_NO_THROW(logger.info("app", "msg"));
    EXPECT_EQ(seen, (std::vector<std::string>{"f:info:app:msg:none", "l:info:app:msg:none"}));
}

}  // namespace
