/*
 * Writes requests and replies into frames, reads them back and compares the fields, with no link
 * or service involved. Each frame is then cut at every length short of the whole, and the reader
 * must refuse all of these. A last check spoils the match count of a listing to show that the
 * reader does not rely on it.
 */
#include <gtest/gtest.h>

#include "services/relay/RelayProtocol.h"

using namespace Services;

namespace {

// The values are picked to expose narrow or unsigned fields: a rating of -5, and ids wider than 32
// bits. Cut to 32 bits, 0x1000000001 would read back as 1.
std::vector<RelayRequest> SampleRequests() {
    std::vector<RelayRequest> out;
    RelayRequest q;
    q.requestId = 77;
    q.kind = RelayFrame::List;
    q.list = {3, 10, "{\"mapName\":\"Quick\"}", true, 1450, 0};
    out.push_back(q);
    // Starts from a fresh request so that nothing of the list request carries over.
    q = RelayRequest{};
    q.requestId = 78;
    q.kind = RelayFrame::Create;
    q.create = {"1234-FriendMatch", 2, true, "", -5, 0};
    out.push_back(q);
    q = RelayRequest{};
    q.requestId = 79;
    q.kind = RelayFrame::Join;
    q.join = {0x7123456789ABCDEFull, "pw", 0, 0};
    out.push_back(q);
    for (RelayFrame kind : {RelayFrame::Drop, RelayFrame::Destroy, RelayFrame::SetListed}) {
        RelayRequest c;
        c.kind = kind;
        c.requestId = 5;
        c.networkId = 0x1000000001ull;
        // Only a drop names a node; the other two concern the whole match.
        c.nodeId = kind == RelayFrame::Drop ? 9 : 0;
        out.push_back(c);
    }
    return out;
}

TEST(RelayProtocol, RequestsReadBackAndEveryTruncationIsRefused) {
    for (const RelayRequest& q : SampleRequests()) {
        SCOPED_TRACE(static_cast<int>(q.kind));
        auto frame = RelayProtocol::WriteRequest(q);
        ASSERT_FALSE(frame.empty());
        RelayRequest back;
        RelayError error;
        ASSERT_TRUE(RelayProtocol::ReadRequest(frame, back, error)) << error.reason;
        EXPECT_EQ(back.requestId, q.requestId);
        // Fields of the other kinds are compared too. They hold defaults on both sides, so a
        // reader that filled the wrong part would be noticed.
        EXPECT_EQ(back.list.nameFilter, q.list.nameFilter);
        EXPECT_EQ(back.list.ratingTarget, q.list.ratingTarget);
        EXPECT_EQ(back.create.name, q.create.name);
        EXPECT_EQ(back.create.rating, q.create.rating);
        EXPECT_EQ(back.join.networkId, q.join.networkId);
        EXPECT_EQ(back.join.password, q.join.password);
        EXPECT_EQ(back.networkId, q.networkId);
        EXPECT_EQ(back.nodeId, q.nodeId);
        // Runs from the empty frame to one byte short: a frame of 12 bytes is cut to 0 through 11.
        for (size_t n = 0; n < frame.size(); ++n) {
            std::span<const uint8_t> cut(frame.data(), n);
            EXPECT_FALSE(RelayProtocol::ReadRequest(cut, back, error)) << n << " bytes";
            EXPECT_NE(error.code, RelayErrorCode::None);
        }
    }
}

TEST(RelayProtocol, RepliesReadBackAndEveryTruncationIsRefused) {
    RelayReply list;
    list.request = RelayFrame::List;
    list.requestId = 3;
    list.matches = {{0x42, "a", 1, 2, 1000}, {0x43, "b", 2, 2, 500}};
    RelayReply joined;
    joined.request = RelayFrame::Join;
    joined.requestId = 4;
    joined.match = {0x42, 8, 7, 0, false};
    RelayReply refused;
    refused.request = RelayFrame::Join;
    refused.error = {RelayErrorCode::MatchFull, "the match is full"};
    for (const RelayReply& p : {list, joined, refused}) {
        auto frame = RelayProtocol::WriteReply(p);
        RelayMessage m;
        ASSERT_TRUE(RelayProtocol::ReadMessage(frame, m));
        EXPECT_EQ(m.reply.requestId, p.requestId);
        EXPECT_EQ(m.reply.error.code, p.error.code);
        EXPECT_EQ(m.reply.error.reason, p.error.reason);
        // Fatal on a mismatch, because the loop below indexes both lists by the size of one.
        ASSERT_EQ(m.reply.matches.size(), p.matches.size());
        for (size_t i = 0; i < p.matches.size(); ++i) {
            EXPECT_EQ(m.reply.matches[i].networkId, p.matches[i].networkId);
            EXPECT_EQ(m.reply.matches[i].name, p.matches[i].name);
            EXPECT_EQ(m.reply.matches[i].currentSize, p.matches[i].currentSize);
        }
        EXPECT_EQ(m.reply.match.nodeId, p.match.nodeId);
        EXPECT_EQ(m.reply.match.hostNodeId, p.match.hostNodeId);
        EXPECT_FALSE(m.reply.match.isHost);
        for (size_t n = 0; n < frame.size(); ++n)
            EXPECT_FALSE(RelayProtocol::ReadMessage({frame.data(), n}, m)) << n << " bytes";
    }
    // A listing claiming more matches than a page holds is not believed.
    auto frame = RelayProtocol::WriteReply(list);
    // The sum is index 8, the ninth byte. The frame still carries only two matches.
    frame[1 + 1 + 4 + 1 + 1] = 0xFF;  // the count, after kind, id, code and empty reason
    RelayMessage m;
    EXPECT_FALSE(RelayProtocol::ReadMessage(frame, m));
}

}  // namespace
