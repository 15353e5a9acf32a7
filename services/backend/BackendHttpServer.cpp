#include "services/backend/BackendHttpServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/backend/BackendService.h"
#include "services/backend/PortraitPictures.h"

namespace Services {

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxUnsent = 1 << 20;

// How long the loop looks again for a lone peer's next request, and the
// service's side for the next group, before they sleep.
constexpr auto kLookAgain = std::chrono::microseconds(150);

// The answers the server makes itself for one connection in one round of
// the loop before the other peers' turn: a picture takes milliseconds to
// draw, and one peer asking for hundreds at once holds up no one.
constexpr int kRoundAnswers = 16;

// Out of file handles the loop stops taking new connections this long:
// they wait in the kernel's queue meanwhile, and are taken once handles free.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// Pictures kept once drawn.
constexpr size_t kKeptPictures = 256;

constexpr const char* kInternalError =
    R"({"ErrorCode":1500,"Error":"InternalError","Message":"internal error"})";
// The service's own answer to a body past its limit.
constexpr const char* kTooLarge =
    R"({"ErrorCode":1413,"Error":"RequestTooLarge","Message":"request too large"})";

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool IsDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 409: return "Conflict";
        case 413: return "Payload Too Large";
        case 429: return "Too Many Requests";
        case 431: return "Request Header Fields Too Large";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return status < 300 ? "OK" : status < 500 ? "Bad Request" : "Server Error";
    }
}

// One whole answer, its header and body in one piece: one send.
void AppendAnswer(std::string& out, int status, std::string_view type, std::string_view body,
                  bool close) {
    out += "HTTP/1.1 ";
    out += std::to_string(status);
    out += ' ';
    out += Reason(status);
    out += "\r\nContent-Type: ";
    out += type;
    out += "\r\nContent-Length: ";
    out += std::to_string(body.size());
    out += close ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n";
    out += body;
}

// A request's head as far as this server reads it.
struct Head {
    std::string_view method, path;
    bool keepAlive = true;
    bool expectContinue = false;
    bool chunked = false;
    size_t contentLength = 0;
    std::string_view ticket;
};

// False when the head is not HTTP/1.x as this server speaks it.
bool ParseHead(std::string_view text, Head& h) {
    size_t eol = text.find("\r\n");
    std::string_view line = text.substr(0, eol);
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1) return false;
    h.method = line.substr(0, sp1);
    h.path = line.substr(sp1 + 1, sp2 - sp1 - 1);
    const std::string_view version = line.substr(sp2 + 1);
    if (version == "HTTP/1.1")
        h.keepAlive = true;
    else if (version == "HTTP/1.0")
        h.keepAlive = false;
    else
        return false;
    if (h.method.empty() || h.path.empty() || h.path.front() != '/') return false;
    bool sawLength = false;
    while (eol != std::string_view::npos) {
        const size_t start = eol + 2;
        eol = text.find("\r\n", start);
        line = text.substr(start, eol == std::string_view::npos ? std::string_view::npos
                                                                : eol - start);
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' ||
            line.front() == '\t')
            return false;
        const std::string_view name = line.substr(0, colon);
        const std::string_view value = Trim(line.substr(colon + 1));
        if (SameText(name, "Content-Length")) {
            if (!IsDigits(value) || value.size() > 15) return false;
            const size_t n = std::stoull(std::string(value));
            if (sawLength && n != h.contentLength) return false;
            h.contentLength = n;
            sawLength = true;
        } else if (SameText(name, "Transfer-Encoding")) {
            h.chunked = true;
        } else if (SameText(name, "Connection")) {
            if (SameText(value, "close")) h.keepAlive = false;
            if (SameText(value, "keep-alive")) h.keepAlive = true;
        } else if (SameText(name, "Expect")) {
            h.expectContinue = SameText(value, "100-continue");
        } else if (SameText(name, "X-Session-Ticket")) {
            h.ticket = value;
        }
    }
    return true;
}

// "/api/<name>" with a name of 1 to 64 letters, digits and underscores.
bool ApiOperation(std::string_view path, std::string_view& op) {
    constexpr std::string_view prefix = "/api/";
    if (path.substr(0, prefix.size()) != prefix) return false;
    op = path.substr(prefix.size());
    return !op.empty() && op.size() <= 64 && std::all_of(op.begin(), op.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

// "/pictures/golfer-<1 to 6 digits>.png"
bool PictureNumber(std::string_view path, int& number) {
    constexpr std::string_view prefix = "/pictures/golfer-", suffix = ".png";
    if (path.size() <= prefix.size() + suffix.size() || path.substr(0, prefix.size()) != prefix ||
        path.substr(path.size() - suffix.size()) != suffix)
        return false;
    const std::string_view digits =
        path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    if (!IsDigits(digits) || digits.size() > 6) return false;
    number = std::stoi(std::string(digits));
    return true;
}

struct Connection {
    int fd = -1;
    uint64_t id = 0;
    std::string in;   // received, not yet taken as requests
    std::string out;  // answers not yet sent
    size_t sent = 0;  // of `out`
    int served = 0;
    bool continued = false;  // "100 Continue" told for the request in progress
    bool closing = false;    // closed once `out` is sent
    bool peerDone = false;   // the peer sends no more
    bool watchingOut = false;
    bool watchingIn = true;
    bool ready = false;  // has news this round
    bool awaiting = false;     // a call of it is with the service; what follows waits
    bool more = false;         // had its turn with whole requests maybe left to take
    bool closeAfter = false;   // ... and the connection ends with its answer
    Clock::time_point requestStart, lastRead, lastWrite, idleSince;
};

}  // namespace

// Waits on its connections and the listening socket at once; the calls
// that arrived together go to the service as one group, made on a thread of
// its own, so a slow commit holds up only the calls in it: other peers are
// still read, answered (health, pictures) and sent to meanwhile.
class BackendHttpServer::Worker {
public:
    Worker(BackendHttpServer& owner, std::atomic<int>& open)
        : owner_(owner), settings_(owner.settings_), open_(open) {
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        wake_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        Watch(wake_, EPOLLIN);
        // Only one waiting worker is woken for a new connection.
        Watch(owner_.listenFd_, EPOLLIN | EPOLLEXCLUSIVE);
        caller_ = std::thread([this] { Call(); });
    }
    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            callerStopping_ = true;
        }
        callerWake_.notify_all();
        caller_.join();
        // Calls the service finished meanwhile were kept: their callers are
        // told so, as far as their sockets take it at once, before the
        // connections close.
        std::vector<Connection*> ready;
        for (auto& [id, reply] : answered_) {
            if (auto at = byId_.find(id); at != byId_.end()) connections_[at->second].closeAfter = true;
            Deliver(id, reply, ready);
        }
        for (Connection* c : ready) Send(*c, Clock::now());
        for (auto& [fd, c] : connections_) {
            ::close(fd);
            --open_;
        }
        ::close(wake_);
        ::close(epoll_);
    }

    // Safe from a signal handler: an atomic store and a write.
    void Stop() {
        stopping_ = true;
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
    }

    void Run() {
        epoll_event events[256];
        Clock::time_point swept = Clock::now();
        // When one peer alone has been sending, round after round, the loop
        // looks again without sleeping for a little while: a device that
        // sends its next call as soon as it has its answer is then served
        // without the wake-up of a sleeping loop. With other peers about the
        // loop sleeps meanwhile, so their calls gather into groups (looking
        // again would take them one by one). While the service's side has
        // a group the loop looks again too: the answers and the calls that
        // make the next group come within microseconds.
        Clock::time_point spinUntil{};
        uint64_t lonePeer = 0;
        std::vector<Connection*> ready;
        while (!stopping_) {
            const bool spinning = Clock::now() < spinUntil;
            const int n =
                ::epoll_wait(epoll_, events, 256, spinning || !carried_.empty() ? 0 : 50);
            if (n < 0 && errno != EINTR) break;
            // On a busy machine the peers this loop waits for need the core.
            if (spinning && n == 0) std::this_thread::yield();
            const auto now = Clock::now();
            if (!listening_ && now >= acceptAgain_) {
                Watch(owner_.listenFd_, EPOLLIN | EPOLLEXCLUSIVE);
                listening_ = true;
            }
            int peers = 0;
            uint64_t peer = 0;
            ready.clear();
            // Connections whose turn ended with requests left go on first.
            for (uint64_t id : carried_)
                if (auto at = byId_.find(id); at != byId_.end()) {
                    Connection& c = connections_[at->second];
                    if (!c.ready) {
                        c.ready = true;
                        ready.push_back(&c);
                    }
                }
            carried_.clear();
            for (int i = 0; i < std::max(n, 0); ++i) {
                const int fd = events[i].data.fd;
                if (fd == wake_) {
                    uint64_t v;
                    [[maybe_unused]] ssize_t r = ::read(wake_, &v, sizeof v);
                    continue;
                }
                if (fd == owner_.listenFd_) {
                    Accept(now);
                    continue;
                }
                auto it = connections_.find(fd);
                if (it == connections_.end()) continue;
                Connection& c = it->second;
                if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) Receive(c, now);
                if (events[i].events & EPOLLOUT) Send(c, now);
                if (!c.ready) {
                    c.ready = true;
                    ready.push_back(&c);
                }
                ++peers;
                peer = c.id;
            }
            if (peers > 0) {
                spinUntil = peers == 1 && peer == lonePeer ? now + kLookAgain : Clock::time_point{};
                lonePeer = peers == 1 ? peer : 0;
            }
            Collect(ready);
            Serve(ready, now);
            if (groupOut_.load(std::memory_order_relaxed))
                spinUntil = std::max(spinUntil, now + kLookAgain);
            if (now - swept >= std::chrono::milliseconds(50)) {
                Sweep(now);
                swept = now;
            }
        }
    }

private:
    void Watch(int fd, uint32_t events) {
        epoll_event ev{};
        ev.events = events;
        ev.data.fd = fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &ev);
    }

    void Accept(Clock::time_point now) {
        // One at a time: the next waiting worker takes the next one.
        const int fd = ::accept4(owner_.listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                PauseAccepting(now, errno);
            return;
        }
        starved_ = false;
        if (open_.load() >= settings_.maxConnections) {
            ::close(fd);
            return;
        }
        ++open_;
        const int one = 1;
        // Small answers: waiting to fill a segment would add tens of milliseconds.
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Connection& c = connections_[fd];
        c.fd = fd;
        c.id = ++lastId_;
        byId_[c.id] = fd;
        c.lastRead = c.lastWrite = c.idleSince = now;
        Watch(fd, EPOLLIN | EPOLLRDHUP);
    }

    // With no handle left for a new connection the listening socket stays
    // ready: watching it would spin until one frees. The peers wait in the
    // kernel's queue instead while the open connections are served.
    void PauseAccepting(Clock::time_point now, int error) {
        if (listening_) ::epoll_ctl(epoll_, EPOLL_CTL_DEL, owner_.listenFd_, nullptr);
        listening_ = false;
        acceptAgain_ = now + kAcceptPause;
        if (starved_) return;
        starved_ = true;
        if (settings_.log)
            settings_.log(std::string("backend: no file handles left for new connections (") +
                          std::strerror(error) + "); they wait until some are free");
    }

    // What a connection holds of requests not yet taken before it reads on.
    size_t InputLimit() const { return settings_.maxHeaderBytes + settings_.maxBodyBytes + 4; }

    void Receive(Connection& c, Clock::time_point now) {
        const size_t limit = InputLimit();
        char buffer[16384];
        while (!c.peerDone && c.in.size() <= limit) {
            const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                if (c.in.empty()) c.requestStart = now;
                c.in.append(buffer, static_cast<size_t>(n));
                c.lastRead = now;
                if (static_cast<size_t>(n) < sizeof buffer) break;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                break;
            } else {
                c.peerDone = true;
            }
        }
    }

    // Sends what it can of the answers; false once the peer cannot take them.
    bool Send(Connection& c, Clock::time_point now) {
        while (c.sent < c.out.size()) {
            const ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c.sent += static_cast<size_t>(n);
                c.lastWrite = now;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                WatchOut(c, true);
                return true;
            } else {
                return false;
            }
        }
        c.out.clear();
        c.sent = 0;
        WatchOut(c, false);
        return true;
    }

    // Waits for the peer's bytes until it sends no more, and for room to
    // send while an answer is stuck. A peer whose requests pile up unread
    // (it takes none of its answers) is not watched for more: its bytes
    // would wake the loop round after round with nothing to do.
    void WatchOut(Connection& c, bool on) {
        const bool in = !c.peerDone && c.in.size() <= InputLimit();
        if (c.watchingOut == on && c.watchingIn == in) return;
        c.watchingOut = on;
        c.watchingIn = in;
        epoll_event ev{};
        ev.events = (c.watchingIn ? EPOLLIN | EPOLLRDHUP : 0u) | (on ? EPOLLOUT : 0u);
        ev.data.fd = c.fd;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
    }

    void Close(int fd) {
        auto it = connections_.find(fd);
        if (it == connections_.end()) return;
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        byId_.erase(it->second.id);
        connections_.erase(it);
        --open_;
    }

    // The service's side: takes the calls handed over, answers them as one
    // group, hands the answers back and wakes the loop.
    void Call() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (handed_.empty() && !callerStopping_) {
                // Under load the next group follows the last within
                // microseconds: looking for it a little while costs less
                // than sleeping and being woken.
                lock.unlock();
                const auto until = Clock::now() + kLookAgain;
                while (!handedAny_.load(std::memory_order_acquire) && Clock::now() < until)
                    std::this_thread::yield();
                lock.lock();
            }
            callerWake_.wait(lock, [this] { return callerStopping_ || !handed_.empty(); });
            handedAny_.store(false, std::memory_order_relaxed);
            if (callerStopping_) return;
            std::vector<BackendCall> calls;
            std::vector<uint64_t> ids;
            calls.swap(handed_);
            ids.swap(handedIds_);
            lock.unlock();
            std::vector<BackendReply> replies = owner_.service_->HandleAll(calls);
            lock.lock();
            for (size_t i = 0; i < ids.size(); ++i)
                answered_.emplace_back(ids[i], std::move(replies[i]));
            calling_ = false;
            groupOut_ = false;
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
        }
    }

    // Answers that came back go out; the next group goes in once the
    // service is done with the last.
    void Collect(std::vector<Connection*>& ready) {
        std::vector<std::pair<uint64_t, BackendReply>> answered;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            answered.swap(answered_);
            if (!calling_ && !calls_.empty()) HandOver();
        }
        for (auto& [id, reply] : answered) Deliver(id, reply, ready);
    }

    // The calls taken go to the service's side as its next group. Under mutex_.
    void HandOver() {
        handed_.swap(calls_);
        handedIds_.swap(callIds_);
        handedAny_.store(true, std::memory_order_release);
        groupOut_ = true;
        calling_ = true;
        callerWake_.notify_one();
    }

    // A call's answer goes out after what its connection already has to send.
    Connection* Deliver(uint64_t id, const BackendReply& reply, std::vector<Connection*>& ready) {
        auto at = byId_.find(id);
        if (at == byId_.end()) return nullptr;  // the peer went meanwhile
        Connection& c = connections_[at->second];
        // The write time-out runs from when there is something to send.
        if (c.out.empty()) c.lastWrite = Clock::now();
        AppendAnswer(c.out, reply.httpStatus, "application/json", reply.body, c.closeAfter);
        c.awaiting = false;
        if (c.closeAfter) c.closing = true;
        if (!c.ready) {
            c.ready = true;
            ready.push_back(&c);
        }
        return &c;
    }

    // Takes every whole request of the ready connections: what the server
    // answers itself is answered at once, calls wait for the next group.
    void Serve(std::vector<Connection*>& ready, Clock::time_point now) {
        const bool hadCalls = !calls_.empty();
        for (Connection* c : ready) Take(*c, now);
        while (!hadCalls && !calls_.empty()) {
            std::unique_lock<std::mutex> lock(mutex_);
            if (calling_) break;
            if (calls_.size() > 1) {
                HandOver();
                break;
            }
            lock.unlock();
            // A lone call while the service's side is idle is made here:
            // handing it over and back would cost two wake-ups, more than the
            // call itself; peers that come meanwhile wait one call at most.
            std::vector<BackendReply> replies = owner_.service_->HandleAll(calls_);
            calls_.clear();
            const uint64_t id = callIds_.front();
            callIds_.clear();
            // What its peer sent after it is taken next, as after any answer.
            if (Connection* c = Deliver(id, replies.front(), ready)) Take(*c, now);
        }
        for (Connection* c : ready) {
            c->ready = false;
            const bool alive = Send(*c, now);
            // Requests left after its turn: taken next round, or once the
            // peer takes some of its answers.
            if (alive && c->more && c->out.size() < kMaxUnsent) carried_.push_back(c->id);
            if (c->awaiting) continue;
            if (c->out.empty() && c->in.empty()) c->idleSince = now;
            if (!alive || (c->out.empty() && (c->closing || c->peerDone))) Close(c->fd);
        }
    }

    void Take(Connection& c, Clock::time_point now) {
        // What was taken leaves the buffer in one move, however many
        // requests it held: a move for each would cost a peer's whole
        // backlog again and again.
        size_t taken = 0;
        const bool more = TakeSome(c, now, taken);
        c.in.erase(0, taken);
        c.more = more && !c.closing && !c.awaiting && !c.in.empty();
        if (more && c.closing) c.in.clear();
    }

    // Takes requests from `taken` on; true when it stopped at its share.
    bool TakeSome(Connection& c, Clock::time_point now, size_t& taken) {
        const auto answer = [&](int status, std::string_view type, std::string_view body,
                                bool close) {
            if (c.out.empty()) c.lastWrite = now;
            AppendAnswer(c.out, status, type, body, close);
            if (close) c.closing = true;
            return false;
        };
        // A peer that sends requests but reads none of the answers gets no
        // more answered until it reads; one whose call is with the service
        // is answered in order after it. Past its round's share the rest
        // waits for the next round.
        for (int answers = 0; !c.closing && !c.awaiting && taken < c.in.size() &&
                              c.out.size() < kMaxUnsent && answers < kRoundAnswers;
             ++answers) {
            const std::string_view in = std::string_view(c.in).substr(taken);
            const size_t end = in.find("\r\n\r\n");
            if (end == std::string::npos || end > settings_.maxHeaderBytes) {
                if (in.size() > settings_.maxHeaderBytes) answer(431, "text/plain", "", true);
                return false;
            }
            Head h;
            if (!ParseHead(in.substr(0, end + 2), h))
                return answer(400, "text/plain", "", true);
            if (h.chunked) return answer(501, "text/plain", "", true);
            if (h.contentLength > settings_.maxBodyBytes)
                return answer(413, "application/json", kTooLarge, true);
            const size_t whole = end + 4 + h.contentLength;
            if (in.size() < whole) {
                // Told before it reads on, so the peer sends its body.
                if (h.expectContinue && !c.continued) {
                    c.out += "HTTP/1.1 100 Continue\r\n\r\n";
                    c.continued = true;
                }
                return false;
            }
            c.continued = false;
            const bool close = !h.keepAlive || ++c.served >= settings_.maxRequestsPerConnection;
            std::string_view path = h.path.substr(0, h.path.find('?'));
            std::string_view op;
            int picture = 0;
            if (h.method == "POST" && ApiOperation(path, op)) {
                calls_.push_back({std::string(op), std::string(h.ticket),
                                  std::string(in.substr(end + 4, h.contentLength))});
                callIds_.push_back(c.id);
                c.awaiting = true;
                c.closeAfter = close;
            } else if (h.method == "GET" && path == "/health") {
                const bool up = owner_.service_->IsReady();
                answer(up ? 200 : 503, "text/plain", up ? "ok" : "unavailable", close);
            } else if (h.method == "GET" && PictureNumber(path, picture)) {
                try {
                    answer(200, "image/png", Picture(picture), close);
                } catch (...) {
                    answer(500, "application/json", kInternalError, close);
                }
            } else {
                answer(404, "text/plain", "", close);
            }
            taken += whole;
            c.requestStart = now;
        }
        return true;
    }

    const std::string& Picture(int number) {
        auto at = pictures_.find(number);
        if (at != pictures_.end()) return at->second;
        if (pictures_.size() >= kKeptPictures) pictures_.clear();
        return pictures_.emplace(number, PortraitPictures::Portrait(number)).first->second;
    }

    // Closes connections whose peer went quiet mid-request, stopped reading
    // its answers, or stayed idle too long.
    void Sweep(Clock::time_point now) {
        const auto over = [&](Clock::time_point since, int ms) {
            return now - since > std::chrono::milliseconds(ms);
        };
        std::vector<int> gone;
        for (auto& [fd, c] : connections_) {
            if (c.awaiting) continue;  // the service answers it
            if (!c.out.empty()) {
                if (over(c.lastWrite, settings_.writeTimeoutMs)) gone.push_back(fd);
            } else if (!c.in.empty()) {
                if (over(c.requestStart, settings_.requestDeadlineMs) ||
                    over(c.lastRead, settings_.readTimeoutMs))
                    gone.push_back(fd);
            } else if (over(c.idleSince, settings_.idleKeepAliveMs)) {
                gone.push_back(fd);
            }
        }
        for (int fd : gone) Close(fd);
    }

    BackendHttpServer& owner_;
    const BackendHttpSettings& settings_;
    std::atomic<int>& open_;
    int epoll_ = -1;
    int wake_ = -1;
    std::atomic<bool> stopping_{false};
    std::unordered_map<int, Connection> connections_;
    std::unordered_map<uint64_t, int> byId_;  // connections by id, to hand answers back
    uint64_t lastId_ = 0;
    std::vector<uint64_t> carried_;  // connections to take more requests of next round
    bool listening_ = true;          // the listening socket is watched
    bool starved_ = false;           // out of handles since the last connection taken
    Clock::time_point acceptAgain_{};
    std::unordered_map<int, std::string> pictures_;
    // Calls taken, not yet handed to the service, with their connections.
    std::vector<BackendCall> calls_;
    std::vector<uint64_t> callIds_;

    std::mutex mutex_;  // guards what the loop and the service's side share
    std::condition_variable callerWake_;
    std::vector<BackendCall> handed_;
    std::vector<uint64_t> handedIds_;
    std::vector<std::pair<uint64_t, BackendReply>> answered_;
    bool calling_ = false;  // the service has a group of this worker's
    std::atomic<bool> handedAny_{false};  // handed_ has calls: the service's side looks at it
    std::atomic<bool> groupOut_{false};   // calling_, for the loop to read without the lock
    bool callerStopping_ = false;
    std::thread caller_;
};

BackendHttpServer::BackendHttpServer(std::shared_ptr<BackendService> service,
                                     BackendHttpSettings settings)
    : service_(std::move(service)), settings_(settings) {}

BackendHttpServer::~BackendHttpServer() {
    Stop();
    Close();
}

bool BackendHttpServer::Bind(const std::string& host, int port, std::string* error) {
    const auto fail = [&] {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port);
        if (listenFd_ >= 0) ::close(listenFd_);
        listenFd_ = -1;
        port_ = 0;
        return false;
    };
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return fail();
    for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                a->ai_protocol);
        if (fd < 0) continue;
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (::bind(fd, a->ai_addr, a->ai_addrlen) == 0 &&
            ::listen(fd, settings_.listenBacklog) == 0)
            listenFd_ = fd;
        else
            ::close(fd);
    }
    ::freeaddrinfo(found);
    if (listenFd_ < 0) return fail();
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    const int count = std::max(1, settings_.workers);
    for (int i = 0; i < count; ++i)
        workers_.push_back(std::make_unique<Worker>(*this, openConnections_));
    return true;
}

void BackendHttpServer::Run(bool here) {
    here_ = here;
    for (size_t i = here ? 1 : 0; i < workers_.size(); ++i)
        threads_.emplace_back([w = workers_[i].get()] { w->Run(); });
    if (here) workers_[0]->Run();
}

bool BackendHttpServer::Start(const std::string& host, int port, std::string* error) {
    if (!Bind(host, port, error)) return false;
    Run(false);
    return true;
}

bool BackendHttpServer::ListenHere(const std::string& host, int port, std::string* error) {
    if (!Bind(host, port, error)) return false;
    Run(true);
    for (auto& t : threads_) t.join();
    threads_.clear();
    return true;
}

void BackendHttpServer::Stop() {
    for (auto& w : workers_) w->Stop();
    // Serving on threads of its own, the server is gone when this returns;
    // a signal during ListenHere only asks, and ListenHere returns.
    if (!here_) Close();
}

void BackendHttpServer::Close() {
    for (auto& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
    workers_.clear();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
}

}  // namespace Services
