/*
 * Turns kernel messages about links, addresses and routes into plain "something changed" calls.
 * The first subscribe() opens and binds the socket and starts a repeating timer; each poll()
 * drains waiting datagrams, has IsChange() look for a relevant message and calls every listener at
 * most once, however many messages came.
 */
#ifdef __linux__
#include "platform/linux/NetlinkNetworkMonitor.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>

namespace kestrel::platform {

NetlinkNetworkMonitor::~NetlinkNetworkMonitor() {
    // The timer's callback holds this pointer, so it must not fire after destruction.
    if (timer_ != 0)
        Platform::timers().clearTimeout(timer_);
    if (socket_ >= 0)
        ::close(socket_);
}

std::string NetlinkNetworkMonitor::subscribe(std::function<void()> onChange) {
    listeners_.push_back(std::move(onChange));
    // Opening is tried once. Later subscribers get the remembered result, including the text of a
    // failure.
    if (!opened_) {
        opened_ = true;
        problem_ = open();
    }
    return problem_;
}

std::string NetlinkNetworkMonitor::open() {
    int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0)
        return std::string("netlink socket: ") + std::strerror(errno);
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                        RTMGRP_IPV6_ROUTE;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // The text is built before the close, which may change errno.
        std::string problem = std::string("netlink bind: ") + std::strerror(errno);
        ::close(fd);
        return problem;
    }
    // Set only after a successful bind, so listening() is true just for a socket that receives
    // messages.
    socket_ = fd;
    arm();
    return {};
}

void NetlinkNetworkMonitor::arm() {
    timer_ = Platform::timers().setTimeout(PollMs, [this] {
        timer_ = 0;
        // The next timer is set after the poll, so polls do not overlap and PollMs counts from the
        // end of one.
        poll();
        arm();
    });
}

void NetlinkNetworkMonitor::poll() {
    alignas(nlmsghdr) std::array<uint8_t, 8192> buffer{};
    bool changed = false;
    for (int i = 0; i < MaxReadsPerPoll; ++i) {
        ssize_t got = ::recv(socket_, buffer.data(), buffer.size(), 0);
        if (got < 0 && errno == ENOBUFS) {
            changed = true;  // the kernel dropped messages: something changed
            continue;
        }
        if (got <= 0)
            break;  // nothing more for now
        changed = IsChange(buffer.data(), static_cast<size_t>(got)) || changed;
    }
    if (!changed)
        return;
    // A listener added while they run waits for the next change.
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i)
        listeners_[i]();
}

bool NetlinkNetworkMonitor::IsChange(const uint8_t* data, size_t length) {
    size_t offset = 0;
    while (length - offset >= sizeof(nlmsghdr)) {
        nlmsghdr header;
        std::memcpy(&header, data + offset, sizeof header);
        // The length includes the header itself. Refusing smaller values also keeps a length of 0
        // from holding the loop in place.
        if (header.nlmsg_len < sizeof(nlmsghdr) || header.nlmsg_len > length - offset)
            return false;
        switch (header.nlmsg_type) {
            case RTM_NEWLINK:
            case RTM_DELLINK:
            case RTM_NEWADDR:
            case RTM_DELADDR:
            case RTM_NEWROUTE:
            case RTM_DELROUTE:
                return true;
            default:
                break;
        }
        // Messages start on 4-byte boundaries: a length of 18 gives a step of 20. The last one may
        // lack its padding, so a step reaching the end stops the walk before offset can pass
        // length and make the subtraction wrap.
        const size_t step = NLMSG_ALIGN(header.nlmsg_len);
        if (step >= length - offset)
            return false;
        offset += step;
    }
    return false;
}

}  // namespace kestrel::platform

#endif
