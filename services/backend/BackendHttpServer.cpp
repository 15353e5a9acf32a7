#include "services/backend/BackendHttpServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/backend/BackendService.h"
#include "services/backend/PortraitPictures.h"

namespace Services {

namespace {

using Clock = std::chrono::steady_clock;

int MsUntil(Clock::time_point t) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
    return ms < 0 ? 0 : static_cast<int>(std::min<int64_t>(ms, INT32_MAX));
}

// Waits for the socket; false on time-out, error or hang-up with nothing to read.
bool WaitFor(int sock, short events, int timeoutMs) {
    pollfd p{sock, events, 0};
    for (;;) {
        const int rc = ::poll(&p, 1, timeoutMs);
        if (rc < 0 && errno == EINTR) continue;
        return rc > 0 && (p.revents & (events | POLLHUP)) != 0;
    }
}

// How long the connection being served waited for its worker.
thread_local int64_t tQueuedMs = 0;

// A fixed set of workers; each serves one connection at a time, so the count
// is the connection cap. Connections past it wait in order.
class ConnectionPool : public httplib::TaskQueue {
public:
    explicit ConnectionPool(int workers) : size_(static_cast<size_t>(std::max(1, workers))) {
        for (size_t i = 0; i < size_; ++i) threads_.emplace_back([this] { Work(); });
    }

    void enqueue(std::function<void()> fn) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back({std::move(fn), Clock::now()});
            waiting_ = jobs_.size();
        }
        wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
        threads_.clear();
    }

    // Connections accepted that no worker is free to serve.
    bool Saturated() const { return waiting_.load() > 0 && busy_.load() >= size_; }

private:
    struct Job {
        std::function<void()> fn;
        Clock::time_point queuedAt;
    };

    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
                waiting_ = jobs_.size();
            }
            tQueuedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                                              job.queuedAt)
                            .count();
            ++busy_;
            job.fn();
            --busy_;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    const size_t size_;
    std::atomic<size_t> waiting_{0};
    std::atomic<size_t> busy_{0};
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

// One connection's socket with the request deadline on every read: a peer
// that trickles its header runs out of time however often it sends a byte.
// Reads take what has arrived without waiting first; a reply is gathered
// and sent whole, so the peer wakes once for it.
class DeadlineStream : public httplib::Stream {
public:
    DeadlineStream(int sock, const BackendHttpSettings& s) : sock_(sock), settings_(s) {}

    void StartRequest() { deadline_ = Clock::now() + std::chrono::milliseconds(settings_.requestDeadlineMs); }

    bool is_readable() const override {
        return begin_ < end_ || (Flush() && WaitFor(sock_, POLLIN, ReadWaitMs()));
    }
    bool is_writable() const override {
        return !failed_ &&
               (out_.size() < kOutLimit || WaitFor(sock_, POLLOUT, settings_.writeTimeoutMs));
    }

    ssize_t read(char* ptr, size_t size) override {
        if (begin_ == end_) {
            // The peer answers what it was sent: it must have all of it first.
            if (!Flush()) return -1;
            ssize_t n = Receive(buffer_, sizeof buffer_, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!WaitFor(sock_, POLLIN, ReadWaitMs())) return -1;
                n = Receive(buffer_, sizeof buffer_, 0);
            }
            if (n <= 0) return n;
            // The line reader asks for one byte at a time: read ahead.
            begin_ = 0;
            end_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, end_ - begin_);
        std::copy(buffer_ + begin_, buffer_ + begin_ + n, ptr);
        begin_ += n;
        return static_cast<ssize_t>(n);
    }

    ssize_t write(const char* ptr, size_t size) override {
        if (failed_) return -1;
        out_.append(ptr, size);
        if (out_.size() >= kOutLimit && !Flush()) return -1;
        return static_cast<ssize_t>(size);
    }

    // Sends what was written; false once the peer cannot take it.
    bool Flush() const {
        size_t sent = 0;
        while (!failed_ && sent < out_.size()) {
            const ssize_t n =
                ::send(sock_, out_.data() + sent, out_.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                sent += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                failed_ = !WaitFor(sock_, POLLOUT, settings_.writeTimeoutMs);
            } else {
                failed_ = true;
            }
        }
        out_.clear();
        return !failed_;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        if (!remote_) remote_ = Address(::getpeername);
        ip = remote_->first;
        port = remote_->second;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        if (!local_) local_ = Address(::getsockname);
        ip = local_->first;
        port = local_->second;
    }
    socket_t socket() const override { return sock_; }

    bool HasBuffered() const { return begin_ < end_; }

private:
    static constexpr size_t kOutLimit = 64 * 1024;

    int ReadWaitMs() const { return std::min(settings_.readTimeoutMs, MsUntil(deadline_)); }

    ssize_t Receive(char* into, size_t size, int flags) {
        for (;;) {
            const ssize_t n = ::recv(sock_, into, size, flags);
            if (n < 0 && errno == EINTR) continue;
            return n;
        }
    }

    // A connection's ends stay put: looked up once, not for every request.
    template <class Query>
    std::pair<std::string, int> Address(Query query) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (query(sock_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return {"", 0};
        char host[NI_MAXHOST];
        char serv[NI_MAXSERV];
        if (::getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv,
                          sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
            return {"", 0};
        return {host, std::atoi(serv)};
    }

    int sock_;
    const BackendHttpSettings& settings_;
    Clock::time_point deadline_ = Clock::now();
    char buffer_[4096];
    size_t begin_ = 0;
    size_t end_ = 0;
    mutable std::string out_;
    mutable bool failed_ = false;
    mutable std::optional<std::pair<std::string, int>> remote_;
    mutable std::optional<std::pair<std::string, int>> local_;
};

}  // namespace

// The library's server with its own connection loop: deadlines per request,
// a bounded keep-alive that gives way to waiting connections, a wide backlog.
class BackendHttpServer::Server : public httplib::Server {
public:
    explicit Server(BackendHttpSettings s) : settings_(s) {
        new_task_queue = [this] {
            pool_ = new ConnectionPool(settings_.workers);
            return pool_;
        };
        set_payload_max_length(settings_.maxBodyBytes);
        set_tcp_nodelay(true);
        // An escaped exception is answered without its text: messages stay in the log.
        set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                 std::exception_ptr) {
            res.status = 500;
            res.set_content(
                R"({"ErrorCode":1500,"Error":"InternalError","Message":"internal error"})",
                "application/json");
        });
    }

    void Widen() {
        // The library listens with a backlog of 5; bursts of new devices need more.
        if (svr_sock_ != INVALID_SOCKET) ::listen(svr_sock_, settings_.listenBacklog);
    }

private:
    bool process_and_close_socket(socket_t sock) override {
        if (tQueuedMs <= settings_.queueDeadlineMs) Serve(sock);
        ::shutdown(sock, SHUT_RDWR);
        ::close(sock);
        return true;
    }

    bool Others() const { return pool_ && pool_->Saturated(); }

    // Waits for the next request's first byte; false when the connection should end.
    bool AwaitRequest(DeadlineStream& strm, bool first) {
        if (strm.HasBuffered()) return true;
        const auto until = Clock::now() + std::chrono::milliseconds(settings_.idleKeepAliveMs);
        for (;;) {
            if (svr_sock_ == INVALID_SOCKET) return false;
            // An idle connection makes room once others wait for a worker.
            if (!first && Others()) return false;
            const int left = MsUntil(until);
            if (left == 0) return false;
            if (WaitFor(strm.socket(), POLLIN, std::min(left, 50))) return true;
        }
    }

    void Serve(socket_t sock) {
        DeadlineStream strm(sock, settings_);
        for (int served = 0; served < settings_.maxRequestsPerConnection; ++served) {
            if (!AwaitRequest(strm, served == 0)) return;
            strm.StartRequest();
            const bool last = served + 1 == settings_.maxRequestsPerConnection || Others();
            bool closed = false;
            const bool answered = process_request(strm, last, closed, nullptr);
            if (!strm.Flush() || !answered || closed || last) return;
        }
    }

    BackendHttpSettings settings_;
    ConnectionPool* pool_ = nullptr;  // owned by the library's server
};

BackendHttpServer::BackendHttpServer(std::shared_ptr<BackendService> service,
                                     BackendHttpSettings settings)
    : service_(std::move(service)), server_(std::make_unique<Server>(settings)) {
    server_->Post(R"(/api/([A-Za-z0-9_]{1,64}))",
                  [this](const httplib::Request& req, httplib::Response& res) {
                      BackendCall call;
                      call.operation = req.matches[1];
                      call.sessionTicket = req.get_header_value("X-Session-Ticket");
                      call.body = req.body;
                      BackendReply reply = service_->Handle(call);
                      res.status = reply.httpStatus;
                      res.set_content(reply.body, "application/json");
                  });
    // The seeded players' profile pictures.
    server_->Get(R"(/pictures/golfer-([0-9]{1,6})\.png)",
                 [](const httplib::Request& req, httplib::Response& res) {
                     res.set_content(PortraitPictures::Portrait(std::stoi(req.matches[1])),
                                     "image/png");
                 });
    server_->Get("/health", [this](const httplib::Request&, httplib::Response& res) {
        res.status = service_->IsReady() ? 200 : 503;
        res.set_content(service_->IsReady() ? "ok" : "unavailable", "text/plain");
    });
}

BackendHttpServer::~BackendHttpServer() {
    Stop();
}

bool BackendHttpServer::Bind(const std::string& host, int port, std::string* error) {
    if (port == 0) {
        port_ = server_->bind_to_any_port(host.c_str());
    } else {
        port_ = server_->bind_to_port(host.c_str(), port) ? port : -1;
    }
    if (port_ <= 0) {
        if (error) *error = "cannot listen on " + host + ":" + std::to_string(port);
        port_ = 0;
        return false;
    }
    server_->Widen();
    return true;
}

bool BackendHttpServer::Start(const std::string& host, int port, std::string* error) {
    if (!Bind(host, port, error)) return false;
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Stop is only heard once the loop runs.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

bool BackendHttpServer::ListenHere(const std::string& host, int port, std::string* error) {
    if (!Bind(host, port, error)) return false;
    return server_->listen_after_bind();
}

void BackendHttpServer::Stop() {
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace Services
