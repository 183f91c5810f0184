#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    std::string url;
    std::string body;
    // Sent as given; set "Content-Type" yourself (the transport would otherwise say form data).
    std::vector<std::pair<std::string, std::string>> headers;
    double timeoutSeconds = 10;  // whole transfer; 0 = no limit
    double connectTimeoutSeconds = 5;
};

struct HttpResponse {
    // False when no complete HTTP answer arrived (refused, timed out, name lookup failed, bad URL ...).
    // An HTTP error status such as 500 is still a transport success.
    bool transportOk = false;
    long status = 0;
    std::string body;
    // Of the final response only (interim "100 Continue" blocks are dropped), in the order received.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string error;
};

// Non-blocking HTTP POST client for the frame loop: Post queues a request, Poll (once per frame) moves the
// transfers on without waiting and runs the callbacks of those that finished. Single-threaded: every call,
// and every callback, happens on the thread that calls Poll.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = uint64_t;

    HttpClient();
    // Abandons unfinished requests without calling their callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The callback runs from a later Poll, never from Post itself, even when the request fails at once.
    // Ids start at 1, so 0 can mean "no request".
    RequestId Post(const HttpRequest& request, Callback callback);
    // Callbacks may Post and Cancel; they must not destroy the client. A Poll made from inside a callback
    // does nothing.
    void Poll();
    // True if the request was still waiting; its callback will not run.
    bool Cancel(RequestId id);
    // Requests whose callback has not run yet (and that were not cancelled).
    size_t Pending() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
