/*
 * Tests HttpClient over real sockets against a small server that runs on threads of its own.
 * Client callbacks run on the test thread, from inside Poll, so each test posts a request and then
 * polls until the callback or the server shows progress. The server records a request before
 * answering it, and the /slow route holds its answer at a gate. Together these let tests cancel,
 * time out or destroy a client while a request is known to be under way.
 */
#include "engine/os/HttpClient.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;

// A deliberately small HTTP/1.1 server on 127.0.0.1 with an OS-chosen port, one thread per connection, so the
// client is tested against real sockets. Each connection carries one request and is then closed.
class LoopbackServer {
public:
    struct Request {
        std::string method, path, body;
        std::map<std::string, std::string> headers;  // names in lower case
    };
    // Handle fills this by position, so the order of the members is part of its use.
    struct Reply {
        std::string interim;  // raw bytes sent ahead of the answer, e.g. a "100 Continue" block
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
    };
    using Handler = std::function<Reply(const Request&)>;

    // The port in the address stays 0, which makes the system choose a free one, and getsockname
    // then reads it back. If a step fails, port() stays 0 and no thread is started.
    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length)) {
            return;
        }
        port_ = ntohs(address.sin_port);
        // Started at the end of the constructor body, when all members exist, since the mutex and
        // the vectors used by the loop are declared after acceptor_.
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackServer() {
        stopping_ = true;
        // The acceptor has to end first: it is the thread that polls the listener and adds to
        // connections_, so only afterwards can the listener be closed and the list be walked to
        // its end.
        if (acceptor_.joinable()) acceptor_.join();
        if (listener_ >= 0) ::close(listener_);
        std::lock_guard lock(mutex_);
        for (auto& connection : connections_) connection.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    bool stopping() const { return stopping_; }

    // Returns a copy made under the lock, so tests can look at it while connection threads add
    // more.
    std::vector<Request> Received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stopping_ even when no client connects. A plain
            // blocking accept would keep the destructor waiting in join.
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, client] { Serve(client); });
        }
    }

    // Serves one connection on its own thread. A request that cannot be read in full gets no
    // answer, and the socket is just closed.
    void Serve(int client) {
        if (std::optional<Request> request = ReadRequest(client)) {
            {
                // Recorded before the handler runs, so a test can wait for Received() to fill
                // while the /slow handler is still blocked.
                std::lock_guard lock(mutex_);
                received_.push_back(*request);
            }
            // Called without the lock, since a handler waiting at the gate would otherwise block
            // Received() and the other connections.
            const Reply reply = handler_(*request);
            std::string text = reply.interim + "HTTP/1.1 " + std::to_string(reply.status) + " Status\r\n";
            for (const auto& [name, value] : reply.headers) text += name + ": " + value + "\r\n";
            text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
            text += reply.body;
            // MSG_NOSIGNAL: the client may have given up already.
            ::send(client, text.data(), text.size(), MSG_NOSIGNAL);
        }
        ::close(client);
    }

    // Reads up to the blank line, splits the request line and headers, then reads as much body as
    // Content-Length asks for. It gives nothing if the connection ends early or more than 64 KiB
    // arrive without a complete header.
    static std::optional<Request> ReadRequest(int client) {
        std::string data;
        size_t headerEnd;
        while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!ReadMore(client, data) || data.size() > 64 * 1024) return std::nullopt;
        }
        Request request;
        size_t lineStart = 0;
        size_t lineEnd = data.find("\r\n");
        const std::string requestLine = data.substr(0, lineEnd);
        const size_t firstSpace = requestLine.find(' ');
        // For "POST /echo HTTP/1.1" the spaces are at 4 and 10, so the path is the 10 - 4 - 1 = 5
        // characters from position 5.
        const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
        request.method = requestLine.substr(0, firstSpace);
        request.path = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        // Steps over the two bytes of each line end. The last header line ends exactly at
        // headerEnd, so the next start lies 2 beyond it and the loop stops.
        while ((lineStart = lineEnd + 2) < headerEnd) {
            lineEnd = data.find("\r\n", lineStart);
            const std::string line = data.substr(lineStart, lineEnd - lineStart);
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            // Header names ignore case, so one spelling lets tests look them up however the client
            // wrote them. The unsigned parameter matters because tolower is undefined for negative
            // values.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            request.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
        }
        const size_t length =
            request.headers.contains("content-length") ? std::stoul(request.headers["content-length"]) : 0;
        // The last recv may already have brought some or all of the body, so the part after the 4
        // separator bytes counts first and only the rest is read.
        request.body = data.substr(headerEnd + 4);
        while (request.body.size() < length) {
            if (!ReadMore(client, request.body)) return std::nullopt;
        }
        return request;
    }

    // Appends whatever one recv delivers, at most 4096 bytes. False covers both a closed
    // connection and an error.
    static bool ReadMore(int client, std::string& data) {
        char buffer[4096];
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        data.append(buffer, static_cast<size_t>(got));
        return true;
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    // Atomic because the destructor writes it while the acceptor thread reads it.
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    // Guards connections_ and received_, and is mutable so that the const Received() can lock it.
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Request> received_;
};

// Gives each test its own server with fixed routes, and a gate that holds /slow answers until
// Release opens it.
class HttpClientTest : public ::testing::Test {
protected:
    // Releases any handler still holding a request back before the server joins its threads.
    void TearDown() override { Release(); }

    // The gate stays open once released, so a /slow request arriving later is not held at all.
    void Release() {
        std::lock_guard lock(gateMutex_);
        released_ = true;
        gate_.notify_all();
    }

    // Runs on the server's connection threads, at the same time as the test body, which is why
    // released_ is touched only under gateMutex_.
    LoopbackServer::Reply Handle(const LoopbackServer::Request& request) {
        if (request.path == "/echo") {
            return {{}, 201, {{"Content-Type", "application/json"}, {"X-Server", "track-7"}}, R"({"ok":true})"};
        }
        if (request.path == "/continue") {
            // The interim block carries a header of its own, so a client that mixes it with the
            // final answer can be told apart.
            return {"HTTP/1.1 100 Continue\r\nX-Interim: yes\r\n\r\n", 200, {{"X-Final", "yes"}}, "done"};
        }
        if (request.path == "/fail") return {{}, 500, {}, "boom"};
        if (request.path == "/slow") {
            std::unique_lock lock(gateMutex_);
            // The predicate handles a gate that opened before the wait began as well as spurious
            // wake-ups. The five seconds bound the wait if nobody opens it.
            gate_.wait_for(lock, 5s, [this] { return released_; });
            return {{}, 200, {}, "late"};
        }
        return {{}, 404, {}, "no such route"};
    }

    // Polls like the frame loop until `done` holds; false after five seconds.
    static bool PollUntil(HttpClient& client, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            client.Poll();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // The gate members are declared before the server, so they are destroyed after it. Its
    // destructor joins threads that may still use them.
    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool released_ = false;
    LoopbackServer server{[this](const LoopbackServer::Request& request) { return Handle(request); }};
};

TEST_F(HttpClientTest, PostSendsBodyAndHeadersAndReturnsTheAnswer) {
    ASSERT_GT(server.port(), 0);
    HttpClient client;
    std::optional<HttpResponse> response;
    HttpRequest request;
    request.url = server.Url("/echo");
    request.body = R"({"player":"p1","score":1200})";
    request.headers = {{"Content-Type", "application/json"}, {"X-Game-Token", "abc 123"}};

    client.Post(request, [&](const HttpResponse& r) { response = r; });
    // Counted as soon as Post returns, before any Poll.
    EXPECT_EQ(client.Pending(), 1u);
    ASSERT_TRUE(PollUntil(client, [&] { return response.has_value(); }));
    EXPECT_EQ(client.Pending(), 0u);

    const auto received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/echo");
    EXPECT_EQ(received[0].body, request.body);
    // Lower case here comes from the server's parser, while the response headers below keep the
    // spelling that was sent.
    EXPECT_EQ(received[0].headers.at("x-game-token"), "abc 123");
    EXPECT_EQ(received[0].headers.at("content-type"), "application/json");

    EXPECT_TRUE(response->transportOk) << response->error;
    EXPECT_EQ(response->status, 201);
    EXPECT_EQ(response->body, R"({"ok":true})");
    EXPECT_TRUE(response->error.empty());
    using ::testing::Contains;
    using ::testing::Pair;
    EXPECT_THAT(response->headers, Contains(Pair("X-Server", "track-7")));
    EXPECT_THAT(response->headers, Contains(Pair("Content-Type", "application/json")));
    // Added by the server from the body size: {"ok":true} has 11 characters.
    EXPECT_THAT(response->headers, Contains(Pair("Content-Length", "11")));
}

// transportOk tells whether an answer arrived, not whether the server liked the request, so 404
// and 500 still count as transported.
TEST_F(HttpClientTest, ErrorStatusesStillArriveAsAnswers) {
    const struct {
        const char* path;
        long status;
        const char* body;
    } cases[] = {{"/fail", 500, "boom"}, {"/nowhere", 404, "no such route"}};
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::optional<HttpResponse> response;
        client.Post({.url = server.Url(c.path), .body = "{}"}, [&](const HttpResponse& r) { response = r; });
        ASSERT_TRUE(PollUntil(client, [&] { return response.has_value(); }));
        EXPECT_TRUE(response->transportOk) << response->error;
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->body, c.body);
    }
}

TEST_F(HttpClientTest, HeadersComeFromTheFinalResponseOnly) {
    HttpClient client;
    std::optional<HttpResponse> response;
    client.Post({.url = server.Url("/continue"), .body = "{}"}, [&](const HttpResponse& r) { response = r; });
    ASSERT_TRUE(PollUntil(client, [&] { return response.has_value(); }));
    ASSERT_TRUE(response->transportOk) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "done");
    EXPECT_THAT(response->headers, ::testing::Contains(::testing::Pair("X-Final", "yes")));
    EXPECT_THAT(response->headers, ::testing::Not(::testing::Contains(::testing::Key("X-Interim"))));
}

TEST_F(HttpClientTest, SlowServerTimesOut) {
    HttpClient client;
    std::optional<HttpResponse> response;
    // The client's 0.5 seconds lie far below the handler's five, so the failure can only come from
    // the client's own limit.
    client.Post({.url = server.Url("/slow"), .timeoutSeconds = 0.5}, [&](const HttpResponse& r) { response = r; });
    ASSERT_TRUE(PollUntil(client, [&] { return response.has_value(); }));
    EXPECT_FALSE(response->transportOk);
    EXPECT_THAT(response->error, ::testing::HasSubstr("timed out"));
    EXPECT_EQ(client.Pending(), 0u);
}

TEST_F(HttpClientTest, RefusedConnectionFails) {
    // A socket bound but not listening holds a port on which every connection is refused.
    const int holder = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(holder, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/login";

    HttpClient client;
    std::optional<HttpResponse> response;
    client.Post({.url = url, .body = "{}"}, [&](const HttpResponse& r) { response = r; });
    // The result is kept in a variable because ASSERT returns from the test, which would skip the
    // close. The socket stays open until polling ends, so that no other program can take the port
    // meanwhile.
    const bool finished = PollUntil(client, [&] { return response.has_value(); });
    ::close(holder);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(response->transportOk);
    EXPECT_EQ(response->status, 0);
    EXPECT_THAT(response->error, ::testing::HasSubstr("connect"));
}

// Even a URL that can be rejected at once is reported from Poll. Callers can thus rely on Post
// returning its id before their callback runs.
TEST_F(HttpClientTest, UnusableUrlsFailThroughPollNotPost) {
    HttpClient client;
    for (const char* url : {"", "ftp://127.0.0.1/file", "http://", "not a url at all"}) {
        SCOPED_TRACE(url);
        int calls = 0;
        HttpResponse last;
        client.Post({.url = url}, [&](const HttpResponse& r) {
            ++calls;
            last = r;
        });
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(PollUntil(client, [&] { return calls > 0; }));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(last.transportOk);
        EXPECT_FALSE(last.error.empty());
    }
    EXPECT_TRUE(server.Received().empty());
}

TEST_F(HttpClientTest, CancelledRequestNeverCallsBack) {
    HttpClient client;
    bool called = false;
    const auto id = client.Post({.url = server.Url("/slow")}, [&](const HttpResponse&) { called = true; });
    // Waits until the server has the request, so that Cancel hits one already under way and not
    // one still unsent.
    ASSERT_TRUE(PollUntil(client, [&] { return !server.Received().empty(); }));

    EXPECT_TRUE(client.Cancel(id));
    // The id is spent after the first Cancel, so it is treated like one that was not handed out.
    EXPECT_FALSE(client.Cancel(id));
    EXPECT_FALSE(client.Cancel(id + 100));
    EXPECT_EQ(client.Pending(), 0u);
    Release();
    // The server is now free to answer. Fifty rounds of 2 ms give a stray callback about 100 ms to
    // show itself.
    for (int i = 0; i < 50; ++i) {
        client.Poll();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, CallbacksMayPostAndCancel) {
    HttpClient client;
    std::vector<std::string> order;
    bool slowCalled = false;
    // The gate is still closed, so this request is unfinished when the /echo callback cancels it.
    const auto slow = client.Post({.url = server.Url("/slow")}, [&](const HttpResponse&) { slowCalled = true; });
    client.Post({.url = server.Url("/echo")}, [&](const HttpResponse& first) {
        order.push_back("first:" + std::to_string(first.status));
        EXPECT_TRUE(client.Cancel(slow));
        client.Poll();  // ignored inside a callback
        // Posted while Poll is still running the outer callback, so the client has to accept new
        // requests at that moment and finish them in later polls.
        client.Post({.url = server.Url("/fail")},
                    [&](const HttpResponse& second) { order.push_back("second:" + std::to_string(second.status)); });
    });

    ASSERT_TRUE(PollUntil(client, [&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<std::string>{"first:201", "second:500"}));
    EXPECT_FALSE(slowCalled);
    EXPECT_EQ(client.Pending(), 0u);
}

// When two requests finish together, cancelling the second from the callback of the first must
// still work: Cancel returns true and the second callback stays silent.
TEST_F(HttpClientTest, CallbackMayCancelARequestThatFinishedInTheSamePoll) {
    HttpClient client;
    // Declared ahead and captured by reference, because the first callback needs an id that exists
    // only after the second Post.
    HttpClient::RequestId first = 0, second = 0;
    int calls = 0;
    bool cancelled = false;
    // Whichever answer is handled first cancels the other one.
    first = client.Post({.url = server.Url("/slow")}, [&](const HttpResponse&) {
        ++calls;
        cancelled = client.Cancel(second);
    });
    second = client.Post({.url = server.Url("/slow")}, [&](const HttpResponse&) {
        ++calls;
        cancelled = client.Cancel(first);
    });
    ASSERT_TRUE(PollUntil(client, [&] { return server.Received().size() == 2; }));
    // Both answers are waiting on their sockets before the next Poll, so usually one Poll completes both.
    Release();
    // Gives the server threads time to send both answers while the client is not polling.
    std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(PollUntil(client, [&] { return calls > 0; }));
    // Further polls would deliver the other answer if the cancellation had not held.
    for (int i = 0; i < 20; ++i) client.Poll();

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(client.Pending(), 0u);
}

// The request is under way when the client goes out of scope, and its destructor must not report
// it through the callback. The flag lives outside the block so that it can be read afterwards.
TEST_F(HttpClientTest, DestroyingTheClientDropsUnfinishedRequests) {
    bool called = false;
    {
        HttpClient client;
        client.Post({.url = server.Url("/slow")}, [&](const HttpResponse&) { called = true; });
        ASSERT_TRUE(PollUntil(client, [&] { return !server.Received().empty(); }));
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
