#pragma once
// Linux only: network changes read from a netlink route socket (links, IPv4 and IPv6
// addresses and routes). The socket is non-blocking and opened at the first subscription; a
// platform timer reads it every PollMs, so listeners run between frames. Where the socket
// cannot be opened no change is ever reported, and subscribe says why.
#ifdef __linux__

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/INetworkMonitor.h"
#include "platform/Platform.h"

namespace kestrel::platform {

class NetlinkNetworkMonitor final : public INetworkMonitor {
public:
    static constexpr int64_t PollMs = 2000;
    // Messages read per poll at most; the rest waits for the next poll.
    static constexpr int MaxReadsPerPoll = 64;

    NetlinkNetworkMonitor() = default;
    ~NetlinkNetworkMonitor() override;
    NetlinkNetworkMonitor(const NetlinkNetworkMonitor&) = delete;
    NetlinkNetworkMonitor& operator=(const NetlinkNetworkMonitor&) = delete;

    std::string subscribe(std::function<void()> onChange) override;

    // Whether a datagram read from the socket announces a change of a link, an address or a
    // route. Truncated or malformed messages end the walk.
    static bool IsChange(const uint8_t* data, size_t length);
    // Whether the socket is open (false before the first subscription or when opening failed).
    bool listening() const { return socket_ >= 0; }

private:
    // The empty text, or why the socket could not be opened.
    std::string open();
    void arm();
    void poll();

    std::vector<std::function<void()>> listeners_;
    int socket_ = -1;
    bool opened_ = false;
    std::string problem_;
    TimerId timer_ = 0;
};

}  // namespace kestrel::platform

#endif
