#include "services/backend/HttpBackendTransport.h"

#include <httplib.h>

namespace Services {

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
    httplib::Client client(settings_.host, settings_.port);
    client.set_keep_alive(true);
    // Small requests: waiting to fill a segment would add tens of milliseconds.
    client.set_tcp_nodelay(true);
    client.set_connection_timeout(settings_.connectTimeoutMs / 1000,
                                  (settings_.connectTimeoutMs % 1000) * 1000);
    client.set_read_timeout(settings_.readTimeoutMs / 1000,
                            (settings_.readTimeoutMs % 1000) * 1000);
    client.set_write_timeout(settings_.readTimeoutMs / 1000,
                             (settings_.readTimeoutMs % 1000) * 1000);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        httplib::Headers headers;
        if (!job.call.sessionTicket.empty())
            headers.emplace("X-Session-Ticket", job.call.sessionTicket);
        auto res = client.Post(("/api/" + job.call.operation).c_str(), headers, job.call.body,
                               "application/json");
        BackendReply reply;
        if (res) {
            reply.httpStatus = res->status;
            reply.body = res->body;
        } else {
            reply.transportError = httplib::to_string(res.error());
        }
        job.done(std::move(reply));
    }
}

}  // namespace Services
