// The relay server in a process of its own, for the tests that run devices
// over 127.0.0.1: prints its UDP port on stdout, serves until its stdin closes
// (the test ended) or a minute has passed.
//   services_relay_peer SILENCE_MS EXPIRE_MS
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "services/relay/RelayEnetServer.h"
#include "services/relay/RelayService.h"

using namespace Services;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: services_relay_peer SILENCE_MS EXPIRE_MS\n");
        return 2;
    }
    RelayServiceSettings settings;
    settings.silenceTimeout = std::atoi(argv[1]) / 1000.0;
    settings.unjoinedMatchLifetime = std::atoi(argv[2]) / 1000.0;
    auto service = std::make_shared<RelayService>(settings);
    RelayEnetServerSettings net;
    net.port = 0;
    net.timeoutMs = 3000;
    RelayEnetServer server(service, net);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "relay peer: %s\n", error.c_str());
        return 1;
    }
    std::printf("%u\n", static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd in{0, POLLIN, 0};
        if (::poll(&in, 1, 50) > 0) {
            char c;
            if (::read(0, &c, 1) <= 0) break;  // the test closed our stdin
        }
    }
    server.Stop();
    return 0;
}
