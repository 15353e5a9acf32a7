#include "services/backend/HttpBackendTransport.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace Services {

namespace {

// Past this an answer is not one of the server's.
constexpr size_t kMaxReplyBytes = 64u << 20;

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Waits for the socket; false on time-out or error.
bool WaitFor(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    for (;;) {
        const int rc = ::poll(&p, 1, timeoutMs);
        if (rc < 0 && errno == EINTR) continue;
        return rc > 0;
    }
}

// One kept-alive connection to the server: a request goes out in one write,
// its answer is read in as few reads as it arrives in.
class Connection {
public:
    explicit Connection(const HttpBackendSettings& s) : settings_(s) {}
    ~Connection() { Drop(); }

    // The answer to one POST, or the reason there is none.
    BackendReply Post(const std::string& path, const std::string& ticket,
                      const std::string& body) {
        request_.clear();
        request_ += "POST ";
        request_ += path;
        request_ += " HTTP/1.1\r\nHost: ";
        request_ += settings_.host;
        request_ += "\r\nContent-Type: application/json\r\n";
        if (!ticket.empty()) {
            request_ += "X-Session-Ticket: ";
            request_ += ticket;
            request_ += "\r\n";
        }
        request_ += "Content-Length: ";
        request_ += std::to_string(body.size());
        request_ += "\r\n\r\n";
        request_ += body;
        // A kept connection the server has since closed (idle too long) is
        // found out by the exchange; the server read nothing of it, so it
        // goes once more over a new one.
        const bool reused = fd_ >= 0;
        BackendReply reply;
        bool unread = false;
        if (Exchange(reply, unread) || !(reused && unread)) return reply;
        reply = {};
        Exchange(reply, unread);
        return reply;
    }

private:
    void Drop() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        in_.clear();
    }

    bool Fail(BackendReply& reply, const char* why) {
        Drop();
        reply.httpStatus = 0;
        reply.transportError = why;
        return false;
    }

    bool Connect(BackendReply& reply) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(settings_.host.c_str(), std::to_string(settings_.port).c_str(), &hints,
                          &found) != 0 ||
            !found)
            return Fail(reply, "Could not resolve the server's host name");
        for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
            const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            // Connects within the time allowed, then blocks as usual.
            const int flags = ::fcntl(fd, F_GETFL);
            ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
            bool ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
            if (!ok && errno == EINPROGRESS && WaitFor(fd, POLLOUT, settings_.connectTimeoutMs)) {
                int err = 0;
                socklen_t len = sizeof err;
                ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
            }
            if (!ok) {
                ::close(fd);
                continue;
            }
            ::fcntl(fd, F_SETFL, flags);
            const int one = 1;
            // Small requests: waiting to fill a segment would add tens of milliseconds.
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            const timeval wait{settings_.readTimeoutMs / 1000,
                               (settings_.readTimeoutMs % 1000) * 1000};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
            fd_ = fd;
        }
        ::freeaddrinfo(found);
        return fd_ >= 0 || Fail(reply, "Could not establish connection");
    }

    enum class Read { More, Ended, TimedOut, Failed };

    // Reads more of the answer.
    Read ReadMore() {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) {
                in_.append(buffer, static_cast<size_t>(n));
                return Read::More;
            }
            if (n == 0) return Read::Ended;
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return Read::TimedOut;
            return errno == ECONNRESET ? Read::Ended : Read::Failed;
        }
    }

    bool ReadFailed(BackendReply& reply, Read r) {
        return Fail(reply, r == Read::TimedOut ? "Failed to read the answer in time"
                           : r == Read::Ended  ? "The server closed the connection"
                                               : "Failed to read the answer");
    }

    // Sends request_ and reads its answer. `unread`: the connection ended
    // before a byte of the answer came. A server that answers before it has
    // the whole request (a body past its limit) stops reading and closes:
    // its answer is read instead of the rest being sent.
    bool Exchange(BackendReply& reply, bool& unread) {
        unread = false;
        if (fd_ < 0 && !Connect(reply)) return false;
        bool answeredEarly = false, sendFailed = false;
        for (size_t sent = 0; sent < request_.size() && !answeredEarly;) {
            const ssize_t n = ::send(fd_, request_.data() + sent, request_.size() - sent,
                                     MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                pollfd p{fd_, POLLOUT | POLLIN, 0};
                int rc;
                while ((rc = ::poll(&p, 1, settings_.readTimeoutMs)) < 0 && errno == EINTR) {
                }
                if (rc <= 0) return Fail(reply, "Failed to send the request");
                answeredEarly = (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
            } else {
                // What the server said before it went may still be there to read.
                unread = errno == EPIPE || errno == ECONNRESET;
                if (!unread) return Fail(reply, "Failed to send the request");
                answeredEarly = sendFailed = true;
            }
        }
        in_.clear();
        for (;;) {
            size_t end;
            while ((end = in_.find("\r\n\r\n")) == std::string::npos) {
                if (in_.size() > kMaxReplyBytes) return Fail(reply, "The answer is too large");
                const Read r = ReadMore();
                if (r != Read::More) {
                    unread = r == Read::Ended && in_.empty();
                    if (sendFailed && in_.empty()) {
                        unread = true;
                        return Fail(reply, "Failed to send the request");
                    }
                    return ReadFailed(reply, r);
                }
            }
            // "HTTP/1.1 200 OK"
            const std::string_view head(in_.data(), end + 2);
            if (head.size() < 12 || head.substr(0, 5) != "HTTP/")
                return Fail(reply, "The answer is not HTTP");
            const int status = std::atoi(in_.c_str() + 9);
            bool close = head.substr(0, 8) == "HTTP/1.0";
            bool sized = false;
            size_t length = 0;
            for (size_t at = head.find("\r\n") + 2; at < head.size();) {
                const size_t eol = head.find("\r\n", at);
                const std::string_view line = head.substr(at, eol - at);
                at = eol + 2;
                const size_t colon = line.find(':');
                if (colon == std::string_view::npos) continue;
                const std::string_view name = line.substr(0, colon);
                std::string_view value = line.substr(colon + 1);
                while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
                if (SameText(name, "Content-Length")) {
                    length = std::strtoull(std::string(value).c_str(), nullptr, 10);
                    sized = true;
                } else if (SameText(name, "Connection")) {
                    if (SameText(value, "close")) close = true;
                    if (SameText(value, "keep-alive")) close = false;
                } else if (SameText(name, "Transfer-Encoding")) {
                    return Fail(reply, "The answer's encoding is not supported");
                }
            }
            if (status >= 100 && status < 200) {
                in_.erase(0, end + 4);  // an interim answer; the real one follows
                continue;
            }
            if (length > kMaxReplyBytes) return Fail(reply, "The answer is too large");
            // Without a length the answer runs to the connection's end.
            while (!sized || in_.size() < end + 4 + length) {
                const Read r = ReadMore();
                if (r == Read::Ended && !sized) break;
                if (r != Read::More) return ReadFailed(reply, r);
                if (!sized && in_.size() - end - 4 > kMaxReplyBytes)
                    return Fail(reply, "The answer is too large");
            }
            reply.httpStatus = status;
            reply.transportError.clear();
            reply.body.assign(in_, end + 4, sized ? length : std::string::npos);
            // The rest of an answered-early request was never sent.
            if (close || !sized || answeredEarly) Drop();
            return true;
        }
    }

    const HttpBackendSettings& settings_;
    int fd_ = -1;
    std::string request_;
    std::string in_;
};

}  // namespace

HttpBackendTransport::HttpBackendTransport(HttpBackendSettings settings)
    : settings_(std::move(settings)) {
    const int n = settings_.workers < 1 ? 1 : settings_.workers;
    for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
}

HttpBackendTransport::~HttpBackendTransport() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    // Calls still queued get an answer, so no caller waits for ever.
    for (auto& job : jobs_) job.done(BackendReply{0, "", "transport closed"});
}

void HttpBackendTransport::Send(BackendCall call, std::function<void(BackendReply)> done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!stopping_) {
            jobs_.push_back(Job{std::move(call), std::move(done)});
            wake_.notify_one();
            return;
        }
    }
    done(BackendReply{0, "", "transport closed"});
}

void HttpBackendTransport::Work() {
    Connection connection(settings_);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job.done(connection.Post("/api/" + job.call.operation, job.call.sessionTicket,
                                 job.call.body));
    }
}

}  // namespace Services
