// golf-server: the back-end stand-in for several devices, over HTTP, and the
// relay match-making service beside it, over UDP.
//   golf-server [--address 127.0.0.1] [--port 8085] [--data backend.sqlite]
//               [--content content/backend] [--keys FILE]
//               [--relay-port 7790 | --no-relay]
//   golf-server seed-leaderboard COUNT [--data FILE] [--content DIR] [--address A] [--port N]
//       adds COUNT made-up players to the leaderboards, their pictures served by a
//       golf-server on A:N (the defaults), then exits.
//   golf-server mail --to PLAYER --message TEXT ...   (sends one mail; see MailCommand.h)
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "services/backend/BackendHttpServer.h"
#include "services/backend/BackendService.h"
#include "services/backend/LeaderboardFunctions.h"
#include "services/backend/MailCommand.h"
#include "services/relay/RelayEnetServer.h"
#include "services/relay/RelayService.h"

namespace {

// The server main is listening with, held here because a signal handler gets only the signal's
// number and has no other way to reach it. Null until main has built the server; main owns the
// object, this only points at it.
Services::BackendHttpServer* running = nullptr;

// One handler serves both SIGINT and SIGTERM, so the number that tells them apart goes unread.
void OnSignal(int) {
    if (running) running->Stop();
}

void Usage() {
    std::fprintf(stderr,
                 "usage: golf-server [--address HOST] [--port N] [--data FILE] [--content DIR]\n"
                 "                   [--keys FILE] [--relay-port N | --no-relay]\n"
                 "  --address  interface to listen on (default 127.0.0.1)\n"
                 "  --port     TCP port (default 8085)\n"
                 "  --data     SQLite file of the player data (default backend.sqlite)\n"
                 "  --content  seed folder with titledata.json and catalog*.json\n"
                 "             (default content/backend)\n"
                 "  --keys     signing keys of the sign-in and store stand-ins, made at random\n"
                 "             and readable by the owner only (default: the data file + .keys)\n"
                 "  --relay-port  UDP port of the relay match-making service (default 7790)\n"
                 "  --no-relay    serve the back-end only\n"
                 "   or: golf-server seed-leaderboard COUNT [--data FILE] [--content DIR]\n"
                 "                   [--address HOST] [--port N]  (where their pictures are served)\n"
                 "   or: golf-server mail --to PLAYER --message TEXT ... (golf-server mail -h)\n");
}

}  // namespace

// Runs in a fixed order: the mail command is split off first, then the options are read, then the
// program either seeds the leaderboards or starts the back-end, the relay and the HTTP server. The
// exit code is 2 for a bad command line, 1 when seeding or a start fails, and 0 otherwise.
int main(int argc, char** argv) {
    // Taken before the option loop, which would refuse the mail command's own options as unknown.
    // Shifting argv by one puts "mail" where a command expects its program name.
    if (argc > 1 && std::string(argv[1]) == "mail")
        return Services::RunMailCommand(argc - 1, argv + 1);
    std::string address = "127.0.0.1";
    int port = 8085;
    Services::BackendServiceSettings settings;
    Services::RelayEnetServerSettings relay;
    bool relayOn = true;
    // -1 means serve; zero or more means seed. A COUNT of "50" gives 50, while "-3" or a word
    // gives 0 and still seeds. Without a COUNT argc is 2, so this stays -1 and the loop below
    // rejects the word as an unknown setting.
    const int seedCount = argc > 2 && std::string(argv[1]) == "seed-leaderboard"
                              ? std::max(0, std::atoi(argv[2]))
                              : -1;
    // When seeding, the options start after the command and its count, at index 3.
    for (int i = seedCount >= 0 ? 3 : 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves `i` past it, so that the loop does not
        // read the value as an option too. `arg` is a copy, so the message still names the option.
        // A missing value ends the program here with code 2.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "golf-server: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--address") {
            address = value();
        } else if (arg == "--port") {
            char* end = nullptr;
            const long p = std::strtol(value(), &end, 10);
            // `end` stops at the first character that is not part of the number, so "80x" is
            // refused. Port 0 passes here, while the relay port below starts at 1.
            if (!end || *end || p < 0 || p > 65535) {
                std::fprintf(stderr, "golf-server: bad port\n");
                return 2;
            }
            port = static_cast<int>(p);
        } else if (arg == "--data") {
            settings.dataFile = value();
        } else if (arg == "--content") {
            settings.contentFolder = value();
        } else if (arg == "--relay-port") {
            char* end = nullptr;
            const long p = std::strtol(value(), &end, 10);
            if (!end || *end || p < 1 || p > 65535) {
                std::fprintf(stderr, "golf-server: bad relay port\n");
                return 2;
            }
            relay.port = static_cast<uint16_t>(p);
        } else if (arg == "--no-relay") {
            relayOn = false;
        } else if (arg == "--keys") {
            settings.keyFile = value();
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "golf-server: unknown setting %s\n", arg.c_str());
            Usage();
            return 2;
        }
    }
    // The one log sink: the relay and the HTTP server get copies of it further down.
    settings.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };

    std::string error;
    if (seedCount >= 0) {
        const std::string pictureHost = "http://" + address + ":" + std::to_string(port);
        if (Services::SeedLeaderboardPlayers(settings, seedCount, &error, pictureHost)) return 0;
        std::fprintf(stderr, "golf-server: %s\n", error.c_str());
        return 1;
    }
    auto service = std::make_shared<Services::BackendService>(settings);
    if (!service->Start(&error)) {
        std::fprintf(stderr, "golf-server: %s\n", error.c_str());
        return 1;
    }
    // The relay listens on the same interface as the HTTP server; only the port has its own
    // option.
    relay.address = address;
    Services::RelayServiceSettings relaySettings;
    relaySettings.log = settings.log;
    Services::RelayEnetServer relayServer(std::make_shared<Services::RelayService>(relaySettings),
                                          relay);
    // The relay object is built even with --no-relay, but it is started only when wanted. A relay
    // that fails to start ends the whole program, back-end included.
    if (relayOn && !relayServer.Start(&error)) {
        std::fprintf(stderr, "golf-server: relay: %s\n", error.c_str());
        return 1;
    }
    if (relayOn)
        std::fprintf(stderr, "golf-server: relay on %s:%u (UDP)\n", address.c_str(), relay.port);
    Services::BackendHttpSettings http;
    http.log = settings.log;
    Services::BackendHttpServer server(service, http);
    // Set before the handlers are installed, so a signal that reaches OnSignal finds the server.
    running = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::fprintf(stderr, "golf-server: serving %s on %s:%d\n", settings.dataFile.c_str(),
                 address.c_str(), port);
    // main ends as soon as this call returns, and the servers on its stack go with it.
    if (!server.ListenHere(address, port, &error)) {
        std::fprintf(stderr, "golf-server: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
