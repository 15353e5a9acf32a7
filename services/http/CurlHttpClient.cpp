/*
 * Sends HTTP requests through libcurl, which is loaded at run time. Send and SendAsync both end in
 * Perform, which checks the request, sets up one curl handle, runs the transfer to its end and
 * turns the outcome into a response; SendAsync does this on a thread of its own. Curl's callbacks
 * share one Transfer record with Perform, through which they fill the response, enforce the size
 * limit and notice shutdown. The destructor raises closing_, which stops running transfers and
 * holds back their callbacks, and then joins the threads.
 */
#include "services/http/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cmath>
#include <mutex>
#include <string>
#include <string_view>

namespace Services {
namespace {

constexpr long kDefaultTimeoutMs = 30000;

// libcurl, with the two dozen libraries it brings, is loaded for the first
// request rather than at every start of the program: most starts fetch nothing.
struct Curl {
    // decltype takes each signature from curl's header without using the symbol, so the program
    // needs no link to libcurl.
    decltype(&(curl_easy_init)) easy_init = nullptr;
    decltype(&(curl_easy_setopt)) easy_setopt = nullptr;
    decltype(&(curl_easy_perform)) easy_perform = nullptr;
    decltype(&(curl_easy_getinfo)) easy_getinfo = nullptr;
    decltype(&(curl_easy_strerror)) easy_strerror = nullptr;
    decltype(&(curl_easy_cleanup)) easy_cleanup = nullptr;
    decltype(&(curl_slist_append)) slist_append = nullptr;
    decltype(&(curl_slist_free_all)) slist_free_all = nullptr;
    std::string error;  // why it could not be loaded; empty once it is
};

template <typename F>
bool Find(void* library, const char* name, F& function, std::string& error) {
    function = reinterpret_cast<F>(dlsym(library, name));
    if (!function) error = std::string("libcurl lacks ") + name;
    return function != nullptr;
}

// The static is initialised once, even when several workers arrive together. A failed load is kept
// as well: later requests get the same error without another try. The library is never closed, as
// the pointers lead into it.
const Curl& Library() {
    static const Curl curl = [] {
        Curl c;
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            c.error = std::string("cannot load libcurl: ") + (why ? why : "not found");
            return c;
        }
        decltype(&(curl_global_init)) globalInit = nullptr;
        // The chain stops at the first missing name, which the error then tells, and global
        // initialisation runs only once all functions are found.
        if (Find(library, "curl_global_init", globalInit, c.error) &&
            Find(library, "curl_easy_init", c.easy_init, c.error) &&
            Find(library, "curl_easy_setopt", c.easy_setopt, c.error) &&
            Find(library, "curl_easy_perform", c.easy_perform, c.error) &&
            Find(library, "curl_easy_getinfo", c.easy_getinfo, c.error) &&
            Find(library, "curl_easy_strerror", c.easy_strerror, c.error) &&
            Find(library, "curl_easy_cleanup", c.easy_cleanup, c.error) &&
            Find(library, "curl_slist_append", c.slist_append, c.error) &&
            Find(library, "curl_slist_free_all", c.slist_free_all, c.error) &&
            globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            c.error = "curl_global_init failed";
        return c;
    }();
    return curl;
}

// What the callbacks of one transfer share. It lives on Perform's stack, which works because
// easy_perform returns only when the transfer is over.
struct Transfer {
    HttpResponse* response = nullptr;
    size_t maxBytes = 0;
    size_t headerBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* closing = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The check comes before the append, so the body never exceeds the limit: with 900 of 1000
    // bytes held, a chunk of 200 is refused whole, while one of 100 still fits.
    if (t->response->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->response->body.append(data, n);
    return n;
}

// Header lines arrive with their line ending, so " text/html\r\n" becomes "text/html".
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Header bytes are counted apart from the body but against the same limit. The count runs on
    // across header sets, so a long series of them is bounded too.
    t->headerBytes += n;
    if (t->headerBytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    std::string_view line(data, n);
    // A new status line (after "100 Continue" or a proxy) starts a new header set.
    if (line.starts_with("HTTP/")) {
        // Without this, headers of an interim reply would mix with those of the final one.
        t->response->headers.clear();
        return n;
    }
    auto colon = line.find(':');
    // The blank line that ends the headers has no colon. It still returns n, since any other count
    // makes curl abort.
    if (colon == std::string_view::npos) return n;
    t->response->headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                      std::string(Trim(line.substr(colon + 1))));
    return n;
}

// A non-zero answer makes curl abort with CURLE_ABORTED_BY_CALLBACK. Curl also calls this while no
// data moves, so a stalled transfer notices shutdown as well.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->closing->load() ? 1 : 0;
}

HttpError MapError(CURLcode code, bool tooLarge) {
    // Must come first: a stop by OnBody or OnHeader reaches here as a write error, which the
    // switch would report as Other.
    if (tooLarge) return HttpError::TooLarge;
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::Resolve;
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
            return HttpError::Connect;
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return HttpError::Dropped;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_USE_SSL_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
            return HttpError::Tls;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        default:
            return HttpError::Other;
    }
}

// A line break inside a method or header would end its line early and change the shape of the
// request.
bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

HttpResponse Failure(HttpError error, std::string text) {
    HttpResponse r;
    r.error = error;
    r.errorText = std::move(text);
    return r;
}

}  // namespace

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
    // Raised before the joins; otherwise they would wait for each transfer to finish or time out.
    closing_ = true;
    std::list<std::unique_ptr<Worker>> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    for (auto& w : workers)
        if (w->thread.joinable()) w->thread.join();
}

HttpResponse CurlHttpClient::Send(const HttpRequest& request) {
    return Perform(request);
}

// Starts one thread per request, after clearing away those that have ended. With a poster, done
// runs wherever the poster runs it; without one, on the worker thread. If the client is closing,
// done is not called at all.
void CurlHttpClient::SendAsync(const HttpRequest& request, Poster post, Callback done) {
    JoinFinished();
    auto worker = std::make_unique<Worker>();
    Worker* w = worker.get();
    // Held until the thread is assigned, so neither JoinFinished nor the destructor can meet a
    // worker whose thread member is not yet set.
    std::lock_guard lock(workersMutex_);
    workers_.push_back(std::move(worker));
    // The request is captured by copy, because the caller's may be gone before the thread reads
    // it. The raw pointer w stays good while the list changes, as the worker itself lives on the
    // heap.
    w->thread = std::thread([this, w, request, post = std::move(post), done = std::move(done)] {
        HttpResponse response = Perform(request);
        if (!closing_ && done) {
            // The posted function owns its callback and response, so it needs nothing from the
            // worker, which may be joined and freed before it runs.
            if (post)
                post([done, response = std::move(response)]() mutable {
                    done(std::move(response));
                });
            else
                done(std::move(response));
        }
        // Set as the last step, so that a join on a finished worker waits only for the thread to
        // exit.
        w->finished = true;
    });
}

// Moves finished workers out under the lock and joins them after releasing it, so other callers do
// not wait for a join.
void CurlHttpClient::JoinFinished() {
    std::list<std::unique_ptr<Worker>> done;
    {
        std::lock_guard lock(workersMutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if ((*it)->finished) {
                done.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& w : done)
        if (w->thread.joinable()) w->thread.join();
}

HttpResponse CurlHttpClient::Perform(const HttpRequest& request) {
    // These checks come before Library(), so a malformed request fails without loading libcurl.
    if (request.url.empty()) return Failure(HttpError::Other, "empty URL");
    if (HasLineBreak(request.method) || request.method.empty())
        return Failure(HttpError::Other, "bad method");
    for (const auto& [name, value] : request.headers)
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value) ||
            name.find(':') != std::string::npos)
            return Failure(HttpError::Other, "bad header");

    const Curl& api = Library();
    if (!api.error.empty()) return Failure(HttpError::Other, api.error);
    CURL* curl = api.easy_init();
    if (!curl) return Failure(HttpError::Other, "curl_easy_init failed");

    HttpResponse response;
    Transfer transfer;
    transfer.response = &response;
    transfer.maxBytes = request.maxResponseBytes;
    transfer.closing = &closing_;

    // Zero, negative, infinite and NaN timeouts fall back to the default. 2.5 seconds gives 2500;
    // 0.0004 rounds to 0, which curl would read as no limit, so it is raised to 1.
    long timeoutMs = kDefaultTimeoutMs;
    if (std::isfinite(request.timeoutSeconds) && request.timeoutSeconds > 0.0f)
        timeoutMs = std::max(1L, std::lround(request.timeoutSeconds * 1000.0f));

    char errorBuffer[CURL_ERROR_SIZE] = {0};
    api.easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Other schemes that libcurl may support, such as file, are refused.
    api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required for use on worker threads
    api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, besides the chain check above.
    api.easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) api.easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    // Curl applies this when the server announces a length; OnBody catches bodies that grow past
    // the limit unannounced.
    api.easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                    static_cast<curl_off_t>(request.maxResponseBytes));
    api.easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    api.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    api.easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Progress reports are off by default; without this line OnProgress would never run and
    // closing could not stop a transfer.
    api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    if (request.method == "GET") {
        api.easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        // Tells curl to expect no body; merely renaming the method to HEAD would leave it waiting
        // for one.
        api.easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        // Setting the body below already makes the request a POST, so other methods only replace
        // the verb, and PUT or DELETE send their body the same way.
        if (request.method != "POST")
            api.easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // The size must be set before the body: curl copies that many bytes, and without it would
        // stop at the first zero byte.
        api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                        static_cast<curl_off_t>(request.body.size()));
        api.easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }

    // slist_append copies each string, so the temporaries may go, but curl only refers to the
    // list, which must last until the transfer is over.
    curl_slist* headerList = nullptr;
    for (const auto& [name, value] : request.headers)
        headerList = api.slist_append(headerList, (name + ": " + value).c_str());
    if (headerList) api.easy_setopt(curl, CURLOPT_HTTPHEADER, headerList);

    CURLcode code = api.easy_perform(curl);
    // Any complete HTTP answer counts as success here, so a 404 arrives as a status with no error.
    // Redirects are not followed, as curl leaves that off unless asked.
    if (code == CURLE_OK) {
        long status = 0;
        api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.status = static_cast<int>(status);
    } else {
        // A partial body is dropped, so a failed response never passes for a short but complete
        // one.
        response.status = 0;
        response.body.clear();
        response.error = MapError(code, transfer.tooLarge);
        // Cancelling has no error value of its own: it maps to Other, and only the text tells it
        // apart.
        if (code == CURLE_ABORTED_BY_CALLBACK)
            response.errorText = "cancelled";
        else if (response.error == HttpError::TooLarge)
            response.errorText = "response too large";
        else
            response.errorText = errorBuffer[0] ? errorBuffer : api.easy_strerror(code);
    }
    api.slist_free_all(headerList);
    api.easy_cleanup(curl);
    return response;
}

}  // namespace Services
