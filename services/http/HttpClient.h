#pragma once
#include <functional>

#include "services/http/HttpRequest.h"
#include "services/http/HttpResponse.h"

namespace Services {

// Plain HTTP(S) client. Send blocks and may be called from any thread;
// SendAsync returns at once and hands the answer to `post`, which is expected
// to run the given function on the caller's main thread (a World's dispatcher).
class HttpClient {
public:
    using Poster = std::function<void(std::function<void()>)>;
    using Callback = std::function<void(HttpResponse)>;

    virtual ~HttpClient() = default;

    virtual HttpResponse Send(const HttpRequest& request) = 0;
    // With a poster the callback is never run inside this call. When `post` is
    // empty it runs on the thread that finished the request (the caller's own
    // thread for the stand-in).
    virtual void SendAsync(const HttpRequest& request, Poster post, Callback done) = 0;
};

}  // namespace Services
