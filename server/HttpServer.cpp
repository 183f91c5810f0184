#include "server/HttpServer.h"

#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "server/GameService.h"
#include "server/RequestLog.h"

namespace cargame::server {
namespace {

constexpr size_t kBodyLimit = 16 * 1024;

// What the log line of the request being served needs. httplib serves each connection's requests one after
// the other on one worker thread, from the pre-routing hook to the logger, so a thread-local holds it.
struct RequestTrace {
    std::chrono::steady_clock::time_point start;
    bool started = false;
    int code = -1;
    std::string note;
};
thread_local RequestTrace trace;

void Reply(httplib::Response& res, const GameService::Answer& answer) {
    res.set_content(answer.body, "application/json");
    trace.code = static_cast<int>(answer.code);
    trace.note = answer.logNote;
}

void Configure(httplib::Server& http, const GameService& service, int threads) {
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    http.set_payload_max_length(kBodyLimit);
    // Answers are small and clients wait for each one: never hold a segment back.
    http.set_tcp_nodelay(true);
    http.set_keep_alive_max_count(1000);
    http.set_keep_alive_timeout(5);

    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        trace = {std::chrono::steady_clock::now(), true, -1, {}};
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.Post(".*", [&service](const httplib::Request& req, httplib::Response& res) {
        const GameService::Answer answer = service.Call(req.path, req.body);
        // Refusals are answers of the game (200); a database failure is worth a retry and shows on a balancer.
        res.status = answer.code == ResultCode::UnknownPath ? 404 : answer.code == ResultCode::ServerError ? 503 : 200;
        Reply(res, answer);
    });
    http.Get("/health", [&service](const httplib::Request&, httplib::Response& res) {
        const GameService::Answer answer = service.Health();
        res.status = answer.code == ResultCode::Ok ? 200 : 503;
        Reply(res, answer);
    });
    // Everything httplib refuses by itself (no route, wrong method, body too large, bad request line) still
    // gets an answer the game can read.
    http.set_error_handler(
        httplib::Server::HandlerWithResponse([&service](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            ResultCode code = ResultCode::BadRequest;
            if (res.status == 404) {
                code = ResultCode::UnknownPath;
                const bool game = GameService::IsGamePath(req.path);
                if (game || req.path == "/health") {
                    res.status = 405;
                    res.set_header("Allow", game ? "POST" : "GET");
                    code = ResultCode::WrongMethod;
                }
            } else if (res.status == 413) {
                code = ResultCode::TooLarge;
            } else if (res.status >= 500) {
                code = ResultCode::ServerError;
            }
            Reply(res, service.Refuse(code));
            return httplib::Server::HandlerResponse::Handled;
        }));
    http.set_exception_handler([&service](const httplib::Request&, httplib::Response& res, std::exception_ptr error) {
        res.status = 500;
        Reply(res, service.Refuse(ResultCode::ServerError));
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            trace.note = e.what();
        } catch (...) {
            trace.note = "unknown exception";
        }
    });
    http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
        const double ms =
            trace.started
                ? std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - trace.start).count()
                : 0.0;
        WriteLogLine(FormatRequestLine(req.method, req.path, res.status, trace.code, ms, trace.note));
        trace = {};
    });
}

// httplib listens with a backlog of 5: a burst of new clients would overflow it and wait a second for the
// kernel's SYN retry. The listening socket is protected in httplib, hence the subclass.
template <typename Base>
class GameHttpServer final : public Base {
public:
    using Base::Base;

    // The bound port, or -1.
    int Bind(const std::string& host, int port) {
        if (port == 0) {
            port = this->bind_to_any_port(host);
        } else if (!this->bind_to_port(host, port)) {
            port = -1;
        }
        if (port > 0) ::listen(this->svr_sock_, SOMAXCONN);
        return port;
    }
};

std::string HostAndPort(const std::string& host, int port) {
    const bool ipv6 = host.find(':') != std::string::npos;
    return (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

}  // namespace

int RunServer(const ServerOptions& options) {
    std::unique_ptr<Store> store;
    try {
        store = Store::Open(options.db, static_cast<size_t>(options.dbConnections), options.dbReplica);
    } catch (const StoreError& e) {
        WriteLogLine(std::string("cargame-server: ") + e.what());
        return 1;
    }
    for (const std::string& step : store->AppliedSteps()) WriteLogLine("cargame-server: schema step " + step);

    ServerContent content;
    if (!options.contentFile.empty()) {
        try {
            content = LoadContent(options.contentFile);
        } catch (const std::exception& e) {
            WriteLogLine(std::string("cargame-server: ") + e.what());
            return 1;
        }
    }
    ServiceSettings settings;
    settings.sessionTtlMs = options.sessionTtlSeconds * 1000;
    settings.uploadIntervalMs = options.uploadIntervalMs;
    settings.maxCups = options.maxCups;
    const GameService service(*store, settings, std::move(content));

    const bool tls = !options.tlsCert.empty();
    std::unique_ptr<httplib::Server> http;
    std::function<int(const std::string&, int)> bind;
    if (tls) {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        auto https =
            std::make_unique<GameHttpServer<httplib::SSLServer>>(options.tlsCert.c_str(), options.tlsKey.c_str());
        if (!https->is_valid()) {
            WriteLogLine("cargame-server: cannot load the TLS certificate " + options.tlsCert + " and key " +
                         options.tlsKey);
            return 1;
        }
        bind = [server = https.get()](const std::string& host, int port) { return server->Bind(host, port); };
        http = std::move(https);
#else
        WriteLogLine(
            "cargame-server: this build has no TLS support (cpp-httplib without OpenSSL); --tls-cert is "
            "refused rather than serving plain HTTP");
        return 1;
#endif
    } else {
        auto plain = std::make_unique<GameHttpServer<httplib::Server>>();
        bind = [server = plain.get()](const std::string& host, int port) { return server->Bind(host, port); };
        http = std::move(plain);
    }
    Configure(*http, service, options.threads);

    const int port = bind(options.bind, options.port);
    if (port <= 0) {
        WriteLogLine("cargame-server: cannot listen on " + HostAndPort(options.bind, options.port));
        return 1;
    }
    // A PostgreSQL URL may carry a password, so only its kind is logged.
    WriteLogLine("cargame-server: serving " + std::string(tls ? "HTTPS" : "HTTP") + " on " +
                 HostAndPort(options.bind, port) + ", database " +
                 (Store::IsPostgres(options.db) ? "PostgreSQL" : options.db) +
                 (options.dbReplica.empty() ? "" : ", rankings from a PostgreSQL replica") + " (schema version " +
                 std::to_string(store->SchemaVersion()) + ")");
    // Last, so that whoever waits for this line finds everything above in the log already.
    std::printf("listening on %s\n", HostAndPort(options.bind, port).c_str());
    std::fflush(stdout);

    std::atomic<bool> listenEnded{false};
    std::thread stopper([&] {
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        while (!listenEnded) {
            const timespec wait{0, 100'000'000};
            const int signal = sigtimedwait(&signals, nullptr, &wait);
            if (signal <= 0) continue;
            WriteLogLine(std::string("cargame-server: ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                         ", finishing the requests in flight");
            // A signal right after the bind may come before the accept loop runs; stop() only ends a running one.
            while (!http->is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            http->stop();
            return;
        }
    });
    const bool listened = http->listen_after_bind();
    listenEnded = true;
    stopper.join();
    if (!listened) {
        WriteLogLine("cargame-server: the listening socket failed");
        return 1;
    }
    WriteLogLine("cargame-server: stopped");
    return 0;
}

}  // namespace cargame::server
