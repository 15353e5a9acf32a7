#pragma once
// Plain sockets for tests that play a misbehaving peer or must not share the
// game's HTTP client: connect, one-off GET with a time limit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace BackendTest {

inline int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

inline bool SendText(int fd, const std::string& text) {
    return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// The whole answer to a one-off GET, or "" when none came within the time.
inline std::string Get(int port, const std::string& path, int timeoutMs) {
    const int fd = Connect(port);
    if (fd < 0) return "";
    SendText(fd, "GET " + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    std::string out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        char buf[512];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

// A peer that opens a request and sends one header line per interval, never
// finishing, until told to stop; it reconnects when the server drops it.
inline void Trickle(int port, const std::atomic<bool>& stop, std::chrono::milliseconds interval) {
    while (!stop) {
        const int fd = Connect(port);
        if (fd < 0) return;
        bool open = SendText(fd, "POST /api/GetTitleData HTTP/1.1\r\nHost: x\r\n");
        for (int n = 0; open && !stop; ++n) {
            for (auto waited = std::chrono::milliseconds(0); waited < interval && !stop;
                 waited += std::chrono::milliseconds(20))
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            open = SendText(fd, "X-Slow-" + std::to_string(n) + ": 1\r\n");
        }
        ::close(fd);
    }
}

}  // namespace BackendTest
