#include "engine/os/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "engine/os/SharedLibrary.h"

namespace engine {
namespace {

// The libcurl functions the client calls, bound when the first request is posted: a run that never goes online
// never loads libcurl and the TLS, Kerberos and LDAP libraries behind it.
#define CARGAME_CURL_FUNCTIONS(X)                                                                                 \
    X(global_init) X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform)     \
    X(multi_info_read) X(multi_strerror) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo)              \
    X(easy_strerror) X(slist_append) X(slist_free_all)

struct CurlLibrary {
#define CARGAME_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    CARGAME_CURL_FUNCTIONS(CARGAME_CURL_MEMBER)
#undef CARGAME_CURL_MEMBER
};

// Null (with `error`) when libcurl cannot be loaded; sets it up for the process the first time.
const CurlLibrary* LoadCurl(std::string* error) {
    const CurlLibrary* library = LoadSharedLibrary<CurlLibrary>(
        "libcurl.so.4", CARGAME_SHARED_LIBRARY_BINDER(CurlLibrary, "curl_", CARGAME_CURL_FUNCTIONS), error);
    static std::once_flag ready;
    if (library) std::call_once(ready, [library] { library->global_init(CURL_GLOBAL_DEFAULT); });
    return library;
}

// Only called once a transfer exists, so the library is loaded.
const CurlLibrary& Curl() { return *LoadCurl(nullptr); }

// A server answer beyond this is treated as broken rather than filling memory.
constexpr size_t kMaxBodyBytes = 32 * 1024 * 1024;

struct Transfer {
    HttpClient::RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;  // curl reads the request body from here during the transfer
    HttpResponse response;
    HttpClient::Callback callback;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy) Curl().easy_cleanup(easy);
        if (headerList) Curl().slist_free_all(headerList);
    }
};

// The id is given out at Post, the sequence at completion, so request 2 can have a lower sequence
// than request 1. Poll uses the sequence to tell old entries from new ones.
struct Finished {
    uint64_t sequence = 0;
    HttpClient::RequestId id = 0;
    HttpResponse response;
    HttpClient::Callback callback;
};

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t begin = text.find_first_not_of(kSpace);
    // Text made only of whitespace, such as the value in "X-Empty: \r\n", gives an empty view.
    if (begin == std::string_view::npos) return {};
    const size_t end = text.find_last_not_of(kSpace);
    return text.substr(begin, end - begin + 1);
}

// Line breaks inside a name or value would let a caller's data forge extra header lines.
std::string WithoutLineBreaks(std::string_view text) {
    std::string clean(text);
    std::erase_if(clean, [](char c) { return c == '\r' || c == '\n'; });
    return clean;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the stored body never exceeds 33554432 bytes. The flag lets
    // CollectCompleted tell this abort from other write errors.
    if (transfer->response.body.size() + bytes > kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        // A new status line starts a new header block (after "100 Continue"); keep only the last one.
        transfer->response.headers.clear();
        return bytes;
    }
    // Splits at the first colon only, so "Host: a:80" gives "Host" and "a:80". The blank line that
    // ends a block has no colon and is passed over, yet its full size is still returned, since a
    // different count would make curl abort.
    const size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        transfer->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                                std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
}

long ToMilliseconds(double seconds) {
    // 2.5 becomes 2500. A tiny value such as 0.0002 would round to 0, which curl takes as no time
    // limit or as its default connect timeout, so the result is raised to 1.
    return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}

bool HasHeader(const HttpRequest& request, std::string_view name) {
    return std::any_of(request.headers.begin(), request.headers.end(), [&](const auto& header) {
        // Header names compare without regard to case; names of different length are never equal.
        // The cast matters because tolower is undefined for negative char values.
        return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                          [](char a, char b) { return std::tolower(uint8_t(a)) == std::tolower(uint8_t(b)); });
    });
}

}  // namespace

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    RequestId nextId = 1;
    uint64_t nextSequence = 0;
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> active;
    // Completed (or failed at Post) and waiting for Poll to run their callbacks, oldest first.
    std::deque<Finished> finished;
    bool polling = false;

    void Finish(RequestId id, HttpResponse response, Callback callback) {
        finished.push_back(Finished{nextSequence++, id, std::move(response), std::move(callback)});
    }

    void Detach(Transfer& transfer) {
        if (transfer.easy) Curl().multi_remove_handle(multi, transfer.easy);
    }

    bool Configure(Transfer& transfer, const HttpRequest& request) {
        CURL* easy = transfer.easy;
        for (const auto& [name, value] : request.headers) {
            // curl sends "Name;" as a header with an empty value; "Name:" would remove the header instead.
            std::string line = WithoutLineBreaks(name) + (value.empty() ? ";" : ": " + WithoutLineBreaks(value));
            curl_slist* grown = Curl().slist_append(transfer.headerList, line.c_str());
            if (!grown) return false;
            transfer.headerList = grown;
        }
        if (!HasHeader(request, "Expect")) {
            // Without this curl may wait for a "100 Continue" that small game servers never send.
            curl_slist* grown = Curl().slist_append(transfer.headerList, "Expect:");
            if (!grown) return false;
            transfer.headerList = grown;
        }

        bool ok = Curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
#if LIBCURL_VERSION_NUM >= 0x075500
        ok &= Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
#endif
        ok &= Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_POST, 1L) == CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.body.size())) ==
              CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.c_str()) == CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList) == CURLE_OK;
        if (request.timeoutSeconds > 0) {
            ok &= Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS, ToMilliseconds(request.timeoutSeconds)) == CURLE_OK;
        }
        if (request.connectTimeoutSeconds > 0) {
            ok &= Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ToMilliseconds(request.connectTimeoutSeconds)) ==
                  CURLE_OK;
        }
        ok &= Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody) == CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader) == CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer) == CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer) == CURLE_OK;
        ok &= Curl().easy_setopt(easy, CURLOPT_PRIVATE, &transfer) == CURLE_OK;
        return ok;
    }

    // Moves every transfer curl reports as done from `active` to `finished`.
    void CollectCompleted() {
        int left = 0;
        while (CURLMsg* message = Curl().multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;  // the message dies with remove_handle below

            char* priv = nullptr;
            Curl().easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
            auto* transfer = reinterpret_cast<Transfer*>(priv);
            auto node = active.extract(transfer->id);
            if (node.empty()) continue;

            HttpResponse& response = transfer->response;
            Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
            response.transportOk = result == CURLE_OK;
            if (transfer->tooLarge) {
                response.transportOk = false;
                response.error = "response body larger than " + std::to_string(kMaxBodyBytes) + " bytes";
            } else if (!response.transportOk) {
                response.error = transfer->errorBuffer[0] ? transfer->errorBuffer : Curl().easy_strerror(result);
            }
            Detach(*transfer);
            Finish(transfer->id, std::move(response), std::move(transfer->callback));
        }
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    for (auto& [id, transfer] : impl_->active) impl_->Detach(*transfer);
    impl_->active.clear();
    if (impl_->multi) Curl().multi_cleanup(impl_->multi);
}

HttpClient::RequestId HttpClient::Post(const HttpRequest& request, Callback callback) {
    Impl& impl = *impl_;
    const RequestId id = impl.nextId++;

    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->body = request.body;
    transfer->callback = std::move(callback);
    // Failures here are reported through the callback on the next Poll, like any other failed request.
    HttpResponse failure;
    std::string loadError;
    if (!impl.multi && LoadCurl(&loadError)) impl.multi = Curl().multi_init();
    transfer->easy = impl.multi ? Curl().easy_init() : nullptr;
    if (!transfer->easy) {
        failure.error = loadError.empty() ? "cannot create an HTTP transfer" : "cannot go online: " + loadError;
    } else if (!impl.Configure(*transfer, request)) {
        failure.error = "cannot set up the HTTP request for '" + request.url + "'";
    } else if (const CURLMcode added = Curl().multi_add_handle(impl.multi, transfer->easy); added != CURLM_OK) {
        failure.error = Curl().multi_strerror(added);
    } else {
        impl.active.emplace(id, std::move(transfer));
        return id;
    }
    impl.Finish(id, std::move(failure), std::move(transfer->callback));
    return id;
}

void HttpClient::Poll() {
    Impl& impl = *impl_;
    if (impl.polling) return;
    impl.polling = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{impl.polling};

    if (!impl.active.empty()) {
        int running = 0;
        Curl().multi_perform(impl.multi, &running);
        impl.CollectCompleted();
    }

    // Only what finished before this point: requests that callbacks start (even ones that fail at once) wait for
    // the next Poll, so a callback that keeps re-posting cannot trap the frame here.
    const uint64_t end = impl.nextSequence;
    while (!impl.finished.empty() && impl.finished.front().sequence < end) {
        Finished done = std::move(impl.finished.front());
        impl.finished.pop_front();
        if (done.callback) done.callback(done.response);
    }
}

bool HttpClient::Cancel(RequestId id) {
    Impl& impl = *impl_;
    // Still with curl: detach, then erase, which frees the handle and drops the callback.
    if (auto it = impl.active.find(id); it != impl.active.end()) {
        impl.Detach(*it->second);
        impl.active.erase(it);
        return true;
    }
    const auto queued =
        std::find_if(impl.finished.begin(), impl.finished.end(), [id](const Finished& f) { return f.id == id; });
    // Unknown ids, 0 and requests whose callback has already started all end here.
    if (queued == impl.finished.end()) return false;
    impl.finished.erase(queued);
    return true;
}

size_t HttpClient::Pending() const {
    return impl_->active.size() + impl_->finished.size();
}

}  // namespace engine
