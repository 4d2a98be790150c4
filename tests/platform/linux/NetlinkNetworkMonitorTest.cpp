/*
 * Covers the two halves of the netlink monitor on Linux. Hand-built datagrams go straight to the
 * static classifier, so those cases need no socket. The other test subscribes a real monitor and
 * drives its polling through the headless host's timers, and it is skipped where the monitor
 * cannot listen.
 */
#ifdef __linux__
#include "platform/linux/NetlinkNetworkMonitor.h"

#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/HeadlessHost.h"

namespace kestrel::platform {
namespace {

// A datagram of netlink messages, each of the given type and payload size; `lengthFix`
// changes the last header's length field (to make it lie).
std::vector<uint8_t> Datagram(const std::vector<uint16_t>& types, size_t payload = 16,
                              int lengthFix = 0) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < types.size(); ++i) {
        nlmsghdr header{};
        // NLMSG_LENGTH counts the header and the unpadded payload, so 16 bytes of payload give 32.
        // With a `lengthFix` of 64 the header claims 96 bytes in a datagram of 32; with no payload
        // and -1 it claims 15, one less than a header.
        header.nlmsg_len = static_cast<uint32_t>(NLMSG_LENGTH(payload));
        if (i + 1 == types.size())
            header.nlmsg_len =
                static_cast<uint32_t>(static_cast<int>(header.nlmsg_len) + lengthFix);
        header.nlmsg_type = types[i];
        const size_t at = out.size();
        out.resize(at + NLMSG_SPACE(payload));
        std::memcpy(out.data() + at, &header, sizeof header);
    }
    return out;
}

TEST(NetlinkNetworkMonitorTest, OnlyLinkAddressAndRouteMessagesAreChanges) {
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        bool change;
    } cases[] = {
        {"new link", Datagram({RTM_NEWLINK}), true},
        {"deleted address", Datagram({RTM_DELADDR}), true},
        {"new route after noise", Datagram({NLMSG_NOOP, RTM_NEWNEIGH, RTM_NEWROUTE}), true},
        {"neighbour only", Datagram({RTM_NEWNEIGH}), false},
        {"done", Datagram({NLMSG_DONE}), false},
        {"empty", {}, false},
        {"shorter than a header", std::vector<uint8_t>(sizeof(nlmsghdr) - 1, 0xff), false},
        {"length beyond the data", Datagram({RTM_NEWLINK}, 16, 64), false},
        {"length below a header", Datagram({RTM_NEWLINK}, 0, -1), false},
        {"lying second message", Datagram({NLMSG_NOOP, RTM_NEWADDR}, 8, 1000), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NetlinkNetworkMonitor::IsChange(c.data.data(), c.data.size()), c.change);
    }
}

TEST(NetlinkNetworkMonitorTest, PollsOnThePlatformTimerOnceSubscribed) {
    HeadlessHost host;
    {
        // The monitor lives in an inner scope so that the host, declared outside it, is still
        // there to show that its timer has gone.
        NetlinkNetworkMonitor monitor;
        EXPECT_FALSE(monitor.listening());
        EXPECT_EQ(host.timers().pending(), 0u);
        const std::string problem = monitor.subscribe([] {});
        // The returned text is empty exactly when listening began; otherwise it becomes the reason
        // for the skip.
        EXPECT_EQ(problem.empty(), monitor.listening());
        if (!monitor.listening())
            GTEST_SKIP() << problem;
        EXPECT_EQ(monitor.subscribe([] {}), "");  // one socket for every listener
        EXPECT_EQ(host.timers().pending(), 1u);
        host.tick(NetlinkNetworkMonitor::PollMs);
        EXPECT_EQ(host.timers().pending(), 1u);  // armed again
    }
    EXPECT_EQ(host.timers().pending(), 0u);  // destruction stops the poll
}

}  // namespace
}  // namespace kestrel::platform
#endif
