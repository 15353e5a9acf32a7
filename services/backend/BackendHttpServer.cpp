#include "services/backend/BackendHttpServer.h"

#include <httplib.h>

#include <chrono>

#include "services/backend/BackendService.h"

namespace Services {

BackendHttpServer::BackendHttpServer(std::shared_ptr<BackendService> service)
    : service_(std::move(service)), server_(std::make_unique<httplib::Server>()) {
    server_->set_payload_max_length(2 << 20);
    server_->set_tcp_nodelay(true);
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
