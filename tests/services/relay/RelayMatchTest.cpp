/*
 * Plays matches through the relay from creating and listing to joining, traffic and the ways they
 * end, once for each path the suite is instantiated with. Devices come from the path fixture; a
 * test pumps it until a condition holds, while each Wire gathers what its transport reports, so
 * checks read a growing record and not single polls. Most tests start from MakePair, which leaves
 * a host and a guest connected, and then disturb that state. Creating a match, starting the host's
 * server, joining and connecting normally go in that order; the early-guest test turns it round on
 * purpose.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/Transport.h"
#include "services/relay/RelayProtocol.h"
#include "tests/services/relay/RelayTestPaths.h"

using namespace RelayTest;
using Engine::Net::Transport;
using Engine::Net::TransportEvent;

namespace {

// A transport and what it has reported so far.
struct Wire {
    // Must stay the first member: tests build a Wire as Wire{client->CreateTransport()}, which
    // fills the members in order and leaves the events empty.
    std::unique_ptr<Transport> transport;
    // Only ever added to, so counts and texts are totals since the Wire was made. After a kick and
    // a new join, the host's Connected count is 2, not 1.
    std::vector<TransportEvent> events;
    // Drains everything that is waiting, so one call may add several events or none. Counts and
    // texts change only through this call; pumping the fixture alone does not fill them.
    void Poll() {
        TransportEvent e;
        while (transport->Poll(e)) events.push_back(std::move(e));
    }
    // Scans the whole record on each call, so the result can go up but not down.
    int Count(TransportEvent::Kind kind) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](auto& e) { return e.kind == kind; }));
    }
    // Gives one string per Data event in order of arrival, so comparing with an expected list
    // checks order as well as content. Connection events are left out.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (auto& e : events)
            if (e.kind == TransportEvent::Kind::Data)
                out.emplace_back(e.data.begin(), e.data.end());
        return out;
    }
    // Returns 0 until a connection has been reported, which lets waits use the result as a
    // condition. It keeps returning the first connection, even after that one has closed.
    Engine::Net::ConnectionId FirstConnection() const {
        for (auto& e : events)
            if (e.kind == TransportEvent::Kind::Connected) return e.connection;
        return 0;
    }
};

// The string's characters without a terminating zero, so "one" becomes three bytes.
std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Adds the pumping of wires and a ready-made pair to the path fixture. Each test below gets a
// fresh object, so devices and matches are set up anew.
class RelayMatch : public RelayPaths {
protected:
    // A host with its match and a joined device, each with a started transport.
    struct Pair {
        // Both pointers refer to devices handed out by NewDevice; a Pair does not own them. The
        // wires are its own.
        Device* host = nullptr;
        Device* guest = nullptr;
        uint64_t match = 0;
        Wire hostWire, guestWire;
    };

    // Polls every listed wire before asking done, so the condition sees the newest events. A wire
    // left out keeps its old counts, however long the wait lasts. Running out of time is a
    // non-fatal failure: the test goes on to its later checks.
    void Pumped(const std::vector<Wire*>& wires, const std::function<bool()>& done,
                double seconds = 5) {
        EXPECT_TRUE(PumpUntil(
            [&] {
                for (Wire* w : wires) w->Poll();
                return done();
            },
            seconds));
    }

    // Fills p by reference and returns nothing, because the ASSERT macros need a void function.
    void MakePair(Pair& p, const std::string& name) {
        p.host = &NewDevice();
        p.guest = &NewDevice();
        ASSERT_TRUE(Create(*p.host, name).Ok());
        // The id exists only once Create has been answered; the guest joins with it, and tests use
        // it to address the match later.
        p.match = p.host->client->CurrentMatch()->networkId;
        p.hostWire.transport = p.host->client->CreateTransport();
        // The server runs before the guest joins, so the host's transport is there to report the
        // guest's arrival.
        ASSERT_TRUE(p.hostWire.transport->StartServer());
        ASSERT_TRUE(Join(*p.guest, p.match).Ok());
        p.guestWire.transport = p.guest->client->CreateTransport();
        ASSERT_TRUE(p.guestWire.transport->Connect());
        // Exactly one Connected on each side is wanted. A second report would break the equality,
        // so waiting for 1 also catches duplicates.
        Pumped({&p.hostWire, &p.guestWire}, [&] {
            return p.hostWire.Count(TransportEvent::Kind::Connected) == 1 &&
                   p.guestWire.Count(TransportEvent::Kind::Connected) == 1;
        });
    }
};

// Four devices create matches and a fifth looks for them, then joins the first one. The later
// checks depend on the state left by the earlier ones.
TEST_P(RelayMatch, CreateListJoinTrafficAndDrop) {
    Device& host = NewDevice();
    Device& other = NewDevice();
    Device& secret = NewDevice();
    Device& hidden = NewDevice();
    Device& seeker = NewDevice();
    // The ending after the closing brace tells the names apart: the filter "Quick" fits all four,
    // while "#a" fits only this one.
    ASSERT_TRUE(Create(host, "{\"mapName\":\"Quick\"}#a", 1000).Ok());
    ASSERT_TRUE(Create(other, "{\"mapName\":\"Quick\"}#b", 1300).Ok());
    // This match is listed but has a password; the next has no password but is unlisted. Either is
    // enough to keep a match out of the results below.
    ASSERT_TRUE(Create(secret, "{\"mapName\":\"Quick\"}#c", 1000, true, "pw").Ok());
    ASSERT_TRUE(Create(hidden, "{\"mapName\":\"Quick\"}#d", 1000, false).Ok());
    auto match = host.client->CurrentMatch();
    ASSERT_TRUE(match && match->isHost);
    // The creator is itself the host node, so the two ids agree here and differ for the guest
    // further down.
    EXPECT_EQ(match->nodeId, match->hostNodeId);

    // Containment, private and unlisted left out, nearest rating first.
    auto all = List(seeker, "Quick");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].networkId, match->networkId);
    EXPECT_EQ(all[0].currentSize, 1);
    EXPECT_EQ(all[0].maxSize, 2);
    EXPECT_EQ(all[0].averageRating, 1000);
    EXPECT_EQ(all[1].name, "{\"mapName\":\"Quick\"}#b");
    // An empty filter fits every name, so the two open matches come back and the other two stay
    // left out.
    EXPECT_EQ(List(seeker, "").size(), 2u);
    // The filter must be found whole. It shares all but its last character with the ending of both
    // names, and that is not enough.
    EXPECT_TRUE(List(seeker, "Quick\"}#z").empty());
    EXPECT_EQ(List(seeker, "#b").size(), 1u);
    // Paging with page size 1.
    auto page0 = List(seeker, "Quick", 0, 1), page1 = List(seeker, "Quick", 1, 1);
    // Two matches fill pages 0 and 1, so page 2 lies past the end. That is an empty answer, not an
    // error.
    auto page2 = List(seeker, "Quick", 2, 1);
    ASSERT_EQ(page0.size(), 1u);
    ASSERT_EQ(page1.size(), 1u);
    EXPECT_NE(page0[0].networkId, page1[0].networkId);
    EXPECT_TRUE(page2.empty());
    RelayError bad;
    // A page size of 0 is refused, unlike a page past the end.
    List(seeker, "", 0, 0, 0, &bad);
    EXPECT_EQ(bad.code, RelayErrorCode::BadRequest);

    Wire hostWire{host.client->CreateTransport()};
    ASSERT_TRUE(hostWire.transport->StartServer());
    ASSERT_TRUE(Join(seeker, match->networkId).Ok());
    auto joined = seeker.client->CurrentMatch();
    ASSERT_TRUE(joined && !joined->isHost);
    EXPECT_EQ(joined->hostNodeId, match->nodeId);
    EXPECT_NE(joined->nodeId, match->nodeId);
    // A full match stays in the listing and shows 2 of 2; joining does not hide it.
    EXPECT_EQ(List(other, "#a")[0].currentSize, 2);

    Wire guestWire{seeker.client->CreateTransport()};
    // The transport made here lives only for this statement, so the guest's own transport stays
    // the one in use.
    EXPECT_FALSE(seeker.client->CreateTransport()->StartServer()) << "a guest is not the server";
    ASSERT_TRUE(guestWire.transport->Connect());
    // Both ids are 0 until Connected is reported, and the sends below need them.
    Pumped({&hostWire, &guestWire},
           [&] { return hostWire.FirstConnection() && guestWire.FirstConnection(); });
    // Traffic both ways, in order.
    for (const char* text : {"one", "two"})
        ASSERT_TRUE(guestWire.transport->Send(guestWire.FirstConnection(), Bytes(text)));
    ASSERT_TRUE(hostWire.transport->Send(hostWire.FirstConnection(), Bytes("back")));
    Pumped({&hostWire, &guestWire},
           [&] { return hostWire.Texts().size() == 2 && guestWire.Texts().size() == 1; });
    EXPECT_EQ(hostWire.Texts(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(guestWire.Texts(), std::vector<std::string>{"back"});

    // The guest drops its connection: the host's transport hears it.
    EXPECT_TRUE(AwaitDone([&](auto done) {
                    // A guest leaves by naming its own node. Naming the host's node is refused, as
                    // the host-only test shows.
                    seeker.client->DropConnection(joined->networkId, joined->nodeId, 0, done);
                }).Ok());
    // The client has already let go of the match when its answer arrives, so no further pumping is
    // needed.
    EXPECT_FALSE(seeker.client->CurrentMatch());
    Pumped({&hostWire, &guestWire}, [&] {
        return hostWire.Count(TransportEvent::Kind::Disconnected) == 1 &&
               guestWire.Count(TransportEvent::Kind::Disconnected) == 1;
    });
    // The place is free again and the match itself lives on in the listing.
    EXPECT_EQ(List(other, "#a")[0].currentSize, 1);
}

// A match has two places, so a third device must be turned away without disturbing the two that
// are in it.
TEST_P(RelayMatch, ThirdJoinerAndStrangersAreRefused) {
    Pair p;
    MakePair(p, "full");
    Device& third = NewDevice();
    EXPECT_EQ(Join(third, p.match).code, RelayErrorCode::MatchFull);
    // Flipping the lowest bit gives an id next to the real one, 7 for 6 or 6 for 7, which no match
    // in this test has.
    EXPECT_EQ(Join(third, p.match ^ 1).code, RelayErrorCode::UnknownMatch);
    EXPECT_FALSE(third.client->CurrentMatch());
    // A device outside the match reaches nobody in it, whatever node it names.
    auto t = third.client->CreateTransport();
    // A transport can be had without a match, but it does not connect.
    EXPECT_FALSE(t->Connect());
    auto hostNode = p.host->client->CurrentMatch()->nodeId;
    // The frame names the host's real node, so the refusal must come from the sender not being in
    // the match and not from a wrong address.
    std::vector<uint8_t> frame = RelayProtocol::WriteSend(hostNode, Bytes("intruder"));
    // Through a raw link, as a hostile device would.
    auto raw = Link();
    ASSERT_TRUE(raw->Open());
    raw->Send(frame);
    bool refused = false;
    // The raw link belongs to no Wire, so the condition polls it itself and passes over events
    // that are not a refusal.
    Pumped({&p.hostWire, &p.guestWire}, [&] {
        RelayLinkEvent e;
        while (raw->Poll(e)) {
            RelayMessage m;
            if (e.kind == RelayLinkEvent::Kind::Frame && RelayProtocol::ReadMessage(e.frame, m) &&
                m.kind == RelayFrame::Refused)
                refused = m.error.code == RelayErrorCode::NotInMatch;
        }
        return refused;
    });
    EXPECT_TRUE(refused);
    // A packet that must not arrive can only be checked after giving it time to arrive.
    PumpFor(0.1);
    p.hostWire.Poll();
    EXPECT_TRUE(p.hostWire.Texts().empty());
    // The pair still talks.
    ASSERT_TRUE(p.guestWire.transport->Send(p.guestWire.FirstConnection(), Bytes("still")));
    Pumped({&p.hostWire}, [&] { return p.hostWire.Texts().size() == 1; });
}

TEST_P(RelayMatch, OnlyTheHostDestroysOrUnlists) {
    Pair p;
    MakePair(p, "host-only");
    Device& stranger = NewDevice();
    // The stranger hosts a match of its own, so NotInMatch below is about this match and not about
    // being in none.
    ASSERT_TRUE(Create(stranger, "elsewhere").Ok());
    uint64_t id = p.match;
    auto guestMatch = *p.guest->client->CurrentMatch();
    auto hostMatch = *p.host->client->CurrentMatch();

    // The cases run one after another on the same match, so a refused request must leave it as it
    // was for the next.
    struct Case {
        const char* what;
        Device* who;
        bool destroy;
        RelayErrorCode expected;
    };
    for (const Case& c : {Case{"guest unlists", p.guest, false, RelayErrorCode::NotHost},
                          Case{"guest destroys", p.guest, true, RelayErrorCode::NotHost},
                          Case{"stranger unlists", &stranger, false, RelayErrorCode::NotInMatch},
                          Case{"stranger destroys", &stranger, true, RelayErrorCode::NotInMatch}}) {
        SCOPED_TRACE(c.what);
        RelayError e = AwaitDone([&](auto done) {
            if (c.destroy)
                c.who->client->DestroyMatch(id, 0, done);
            else
                c.who->client->SetMatchListed(id, false, 0, done);
        });
        EXPECT_EQ(e.code, c.expected);
    }
    // Dropping the host's node is the host's own business.
    EXPECT_EQ(AwaitDone([&](auto done) {
                  p.guest->client->DropConnection(id, hostMatch.nodeId, 0, done);
              }).code,
              RelayErrorCode::NotHost);
    // Still listed after five refusals, so none of them took effect.
    EXPECT_EQ(List(stranger, "host-only").size(), 1u);

    // Unlisting only hides the match: the pair stays connected until the host destroys it below.
    EXPECT_TRUE(
        AwaitDone([&](auto done) { p.host->client->SetMatchListed(id, false, 0, done); }).Ok());
    EXPECT_TRUE(List(stranger, "host-only").empty());

    RelayError closed;
    // The guest did not ask for the end, so it hears of it through this callback, with the code
    // Closed. The host gets the answer to its own request instead.
    p.guest->client->SetOnMatchClosed([&](const RelayError& e) { closed = e; });
    EXPECT_TRUE(AwaitDone([&](auto done) { p.host->client->DestroyMatch(id, 0, done); }).Ok());
    EXPECT_FALSE(p.host->client->CurrentMatch());
    Pumped({&p.hostWire, &p.guestWire}, [&] {
        return closed.code == RelayErrorCode::Closed &&
               p.guestWire.Count(TransportEvent::Kind::Disconnected) == 1 &&
               p.hostWire.Count(TransportEvent::Kind::Disconnected) == 1;
    });
    EXPECT_FALSE(p.guest->client->CurrentMatch());
    // The stranger is still in "elsewhere", and that is reported ahead of the unknown id. Only a
    // device without a match, as below, shows that the id is gone.
    EXPECT_EQ(Join(stranger, id).code, RelayErrorCode::AlreadyInMatch);
    Device& late = NewDevice();
    EXPECT_EQ(Join(late, id).code, RelayErrorCode::UnknownMatch);
    (void)guestMatch;
}

// A device that stops being polled must be dropped neither too early nor too late, and the quiet
// but polled host must stay.
TEST_P(RelayMatch, SilentDeviceIsTimedOutInBoundedTime) {
    Pair p;
    MakePair(p, "silence");
    p.guest->polled = false;  // no heartbeat, no reads
    auto clock = Clock();
    const double start = clock();
    // Only the host's wire is polled, so the end of the guest is seen from the side that is still
    // alive.
    Pumped(
        {&p.hostWire}, [&] { return p.hostWire.Count(TransportEvent::Kind::Disconnected) == 1; },
        SilenceTimeout() * 3);
    const double took = clock() - start;
    // The guest was last heard a little before the clock was read, hence the slack below the full
    // time-out. With a time-out of 2 seconds the drop must fall between 1.8 and 6.
    EXPECT_GE(took, SilenceTimeout() * 0.9);
    EXPECT_LE(took, SilenceTimeout() * 3);
    // A polled device with nothing to say is kept.
    EXPECT_TRUE(p.host->client->CurrentMatch());
    // Polled again, the guest finds out that it has lost its place. The wait is longer than a
    // whole time-out, so the host would be gone too if polling alone did not keep it.
    p.guest->polled = true;
    PumpFor(SilenceTimeout() * 1.5);
    EXPECT_TRUE(p.host->client->CurrentMatch());
    EXPECT_FALSE(p.guest->client->CurrentMatch());
}

TEST_P(RelayMatch, CreatedMatchThatNobodyJoinsExpires) {
    Device& host = NewDevice();
    ASSERT_TRUE(Create(host, "lonely").Ok());
    RelayError closed;
    host.client->SetOnMatchClosed([&](const RelayError& e) { closed = e; });
    // A fresh RelayError counts as Ok, so the wait ends when the callback has stored something
    // else. Twice the expiry time is the upper limit.
    EXPECT_TRUE(PumpUntil([&] { return !closed.Ok(); }, ExpiryTime() * 2));
    EXPECT_EQ(closed.code, RelayErrorCode::Closed);
    EXPECT_FALSE(host.client->CurrentMatch());
    // The same device can still list: it has lost its match, not its connection to the service.
    EXPECT_TRUE(List(host, "lonely").empty());
}

TEST_P(RelayMatch, TwoMatchesKeepTheirTrafficApart) {
    Pair a, b;
    // Both matches get the same name, so only their ids keep them apart.
    MakePair(a, "apart");
    MakePair(b, "apart");
    ASSERT_NE(a.match, b.match);
    // Sends from both pairs are interleaved. Guests use small letters and hosts capitals, so each
    // wire should hold one letter with the numbers 0 to 19.
    for (int i = 0; i < 20; ++i) {
        a.guestWire.transport->Send(a.guestWire.FirstConnection(), Bytes("a" + std::to_string(i)));
        b.guestWire.transport->Send(b.guestWire.FirstConnection(), Bytes("b" + std::to_string(i)));
        a.hostWire.transport->Send(a.hostWire.FirstConnection(), Bytes("A" + std::to_string(i)));
        b.hostWire.transport->Send(b.hostWire.FirstConnection(), Bytes("B" + std::to_string(i)));
    }
    std::vector<Wire*> wires{&a.hostWire, &a.guestWire, &b.hostWire, &b.guestWire};
    // Waits for exactly 20 texts on each wire; one that strayed in from the other pair would upset
    // the count or the check below.
    Pumped(wires, [&] {
        return std::all_of(wires.begin(), wires.end(),
                           [](Wire* w) { return w->Texts().size() == 20; });
    });
    // Adding a char to a std::string joins them, so for 'a' the text at index 3 must be "a3". A
    // lost, foreign or reordered packet breaks the match.
    auto only = [](const Wire& w, char first) {
        auto t = w.Texts();
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] != first + std::to_string(i)) return false;
        return true;
    };
    EXPECT_TRUE(only(a.hostWire, 'a'));
    EXPECT_TRUE(only(b.hostWire, 'b'));
    EXPECT_TRUE(only(a.guestWire, 'A'));
    EXPECT_TRUE(only(b.guestWire, 'B'));
    // One pair ending leaves the other alone.
    a.hostWire.transport->Stop();
    // All four wires are still polled, so a disconnect that wrongly reached pair b would be
    // recorded for the last check.
    Pumped(wires, [&] { return a.guestWire.Count(TransportEvent::Kind::Disconnected) == 1; });
    b.guestWire.transport->Send(b.guestWire.FirstConnection(), Bytes("on"));
    // The 20 earlier texts plus this one.
    Pumped(wires, [&] { return b.hostWire.Texts().size() == 21; });
    EXPECT_EQ(b.hostWire.Count(TransportEvent::Kind::Disconnected), 0);
}

// Raw frames as a broken or hostile device would send them.
TEST_P(RelayMatch, BadFramesAreRefusedWithAReason) {
    Pair p;
    MakePair(p, "victim");
    // The raw link is in no match and sends bytes as they are, without a client that would build
    // proper requests.
    auto raw = Link();
    ASSERT_TRUE(raw->Open());
    // Ten bytes over the limit for control frames. The first byte is the frame kind and the
    // request id follows, low byte first.
    std::vector<uint8_t> oversized(RelayProtocol::MaxControlBytes + 10, 0);
    oversized[0] = static_cast<uint8_t>(RelayFrame::Create);
    oversized[1] = 9;  // request id 9
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
        RelayErrorCode expected;
    };
    RelayRequest longName;
    longName.kind = RelayFrame::Create;
    longName.requestId = 7;
    longName.create.name = std::string(200, 'x');
    // Copied to keep the kind, then given a short name so that the size is what is wrong.
    RelayRequest badSize = longName;
    badSize.requestId = 8;
    badSize.create.name = "three";
    badSize.create.size = 3;
    std::vector<uint8_t> trailing = RelayProtocol::WriteRequest(badSize);
    trailing.push_back(0);
    const std::vector<Case> cases{
        {"unknown frame", {0xEE, 1, 2, 3}, RelayErrorCode::BadRequest},
        {"truncated list",
         {static_cast<uint8_t>(RelayFrame::List), 1, 0, 0, 0, 0},
         RelayErrorCode::BadRequest},
        {"oversized request", oversized, RelayErrorCode::TooLarge},
        {"long name", RelayProtocol::WriteRequest(longName), RelayErrorCode::BadRequest},
        {"size three", RelayProtocol::WriteRequest(badSize), RelayErrorCode::BadRequest},
        {"trailing bytes", trailing, RelayErrorCode::BadRequest},
        {"short send", {static_cast<uint8_t>(RelayFrame::Send), 1}, RelayErrorCode::BadRequest},
        {"oversized send",
         RelayProtocol::WriteSend(1, std::vector<uint8_t>(RelayProtocol::MaxPacketBytes + 1, 7)),
         RelayErrorCode::TooLarge},
    };
    // All cases share one link, so each also shows that the refusal before it left the link
    // usable.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (GetParam() == Path::Loopback && c.frame.size() > RelayProtocol::MaxFrameBytes)
            continue;  // the network layer refuses those before the service sees them
        ASSERT_TRUE(raw->Send(c.frame));
        // None stands for no answer yet and is set anew for each case, so an earlier refusal
        // cannot pass for this one.
        RelayErrorCode got = RelayErrorCode::None;
        EXPECT_TRUE(PumpUntil([&] {
            RelayLinkEvent e;
            while (raw->Poll(e)) {
                RelayMessage m;
                if (e.kind != RelayLinkEvent::Kind::Frame ||
                    !RelayProtocol::ReadMessage(e.frame, m))
                    continue;
                // A refusal comes either as the reply to a request, with the error inside the
                // reply, or as a message of its own. The reason is picked the same way below.
                got = m.kind == RelayFrame::Reply ? m.reply.error.code : m.error.code;
                EXPECT_FALSE(
                    (m.kind == RelayFrame::Reply ? m.reply.error.reason : m.error.reason).empty());
            }
            return got != RelayErrorCode::None;
        }));
        EXPECT_EQ(got, c.expected);
    }
    // Nothing reached the match, which still works.
    p.hostWire.Poll();
    p.guestWire.Poll();
    EXPECT_TRUE(p.hostWire.Texts().empty());
    ASSERT_TRUE(p.hostWire.transport->Send(p.hostWire.FirstConnection(), Bytes("fine")));
    Pumped({&p.guestWire}, [&] { return p.guestWire.Texts().size() == 1; });
}

TEST_P(RelayMatch, StoppedClientAnswersLaterAndLeavesItsMatch) {
    Pair p;
    MakePair(p, "stopping");
    // Stopping the client takes it out of its match without a separate drop request.
    p.guest->client->Stop();
    EXPECT_FALSE(p.guest->client->CurrentMatch());
    // A stopped client still answers the call, with an error, so a caller waiting for the callback
    // is not left hanging.
    EXPECT_EQ(Join(*p.guest, p.match).code, RelayErrorCode::NotConnected);
    // The guest's transport outlives the stop and reports the end as well, so both sides hear one
    // disconnect.
    Pumped({&p.hostWire, &p.guestWire}, [&] {
        return p.hostWire.Count(TransportEvent::Kind::Disconnected) == 1 &&
               p.guestWire.Count(TransportEvent::Kind::Disconnected) == 1;
    });
    // Started again, it can take the free place.
    ASSERT_TRUE(p.guest->client->Start());
    EXPECT_TRUE(Join(*p.guest, p.match).Ok());
}

TEST_P(RelayMatch, LargestPacketPassesAndTheHostCanCloseAConnection) {
    Pair p;
    MakePair(p, "kick");
    // The first and last bytes differ from the filling, so a packet cut or shifted at either end
    // would not compare equal.
    std::vector<uint8_t> largest(RelayProtocol::MaxPacketBytes, 0xAB);
    largest.front() = 1;
    largest.back() = 2;
    ASSERT_TRUE(p.guestWire.transport->Send(p.guestWire.FirstConnection(), largest));
    // One byte more is refused at the sender, so the host still ends up with a single text.
    EXPECT_FALSE(p.guestWire.transport->Send(p.guestWire.FirstConnection(),
                                             std::vector<uint8_t>(largest.size() + 1, 0)));
    Pumped({&p.hostWire, &p.guestWire}, [&] { return p.hostWire.Texts().size() == 1; });
    ASSERT_EQ(p.hostWire.events.back().data, largest);

    RelayError closed;
    p.guest->client->SetOnMatchClosed([&](const RelayError& e) { closed = e; });
    // Closing the connection on the host's transport also takes the guest out of the match, which
    // its client learns through the callback.
    p.hostWire.transport->Disconnect(p.hostWire.FirstConnection());
    Pumped({&p.hostWire, &p.guestWire}, [&] {
        return !closed.Ok() && p.guestWire.Count(TransportEvent::Kind::Disconnected) == 1;
    });
    EXPECT_EQ(closed.code, RelayErrorCode::Closed);
    EXPECT_FALSE(p.guest->client->CurrentMatch());
    EXPECT_TRUE(p.host->client->CurrentMatch());
    // The place is free again, for a new device.
    Device& next = NewDevice();
    EXPECT_TRUE(Join(next, p.match).Ok());
    // The first guest and this one make 2. The new device has no transport here: joining is enough
    // for the host to see a connection.
    Pumped({&p.hostWire}, [&] { return p.hostWire.Count(TransportEvent::Kind::Connected) == 2; });
}

TEST_P(RelayMatch, GuestThatJoinsAndSendsBeforeTheHostServesIsOneConnection) {
    Device& host = NewDevice();
    Device& guest = NewDevice();
    ASSERT_TRUE(Create(host, "early").Ok());
    ASSERT_TRUE(Join(guest, host.client->CurrentMatch()->networkId).Ok());
    Wire guestWire{guest.client->CreateTransport()};
    // The guest's side connects without waiting for the host's server, and a single poll is enough
    // to see it.
    ASSERT_TRUE(guestWire.transport->Connect());
    guestWire.Poll();
    ASSERT_TRUE(guestWire.transport->Send(guestWire.FirstConnection(), Bytes("early")));
    PumpFor(0.2);  // the news of the join and the packet wait for the host's server
    Wire hostWire{host.client->CreateTransport()};
    ASSERT_TRUE(hostWire.transport->StartServer());
    EXPECT_FALSE(host.client->CreateTransport()->StartServer()) << "one transport per match";
    Pumped({&hostWire, &guestWire}, [&] { return hostWire.Texts().size() == 1; });
    // Leaves time for a second Connected to show up, in case the join and the packet were each
    // taken for a new connection.
    PumpFor(0.1);
    hostWire.Poll();
    EXPECT_EQ(hostWire.Count(TransportEvent::Kind::Connected), 1);
    EXPECT_EQ(hostWire.Texts(), std::vector<std::string>{"early"});
}

TEST_P(RelayMatch, JoinAnsweredTooLateGivesThePlaceBack) {
    if (GetParam() == Path::Loopback)
        GTEST_SKIP() << "needs a device quiet past its request time-out yet not timed out";
    Device& host = NewDevice();
    Device& slow = NewDevice();
    ASSERT_TRUE(Create(host, "late").Ok());
    uint64_t id = host.client->CurrentMatch()->networkId;
    RelayError answer;
    bool answered = false;
    RelayJoinRequest join;
    join.networkId = id;
    // Called directly and not through the Join helper, so that the device can be silenced before
    // it reads the answer.
    slow.client->JoinMatch(join, [&](const RelayError& e, const RelayCurrentMatch&) {
        answered = true;
        answer = e;
    });
    slow.polled = false;
    PumpFor(6);  // past the request time-out, short of the silence time-out
    slow.polled = true;
    // Once polled again, the client reports its own time-out even though the service may have
    // granted the place, and it keeps no match.
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    EXPECT_EQ(answer.code, RelayErrorCode::NoAnswer);
    EXPECT_FALSE(slow.client->CurrentMatch());
    // Giving the place back takes a further exchange with the service, so the size is polled until
    // it is 1 again.
    EXPECT_TRUE(PumpUntil([&] { return List(host, "late")[0].currentSize == 1; }));
    EXPECT_TRUE(Join(NewDevice(), id).Ok());
}

INSTANTIATE_TEST_SUITE_P(Paths, RelayMatch, testing::Values(Path::InProcess, Path::Loopback),
                         PathName);

}  // namespace
