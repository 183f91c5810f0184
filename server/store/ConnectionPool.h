#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/store/SqlConnection.h"

namespace cargame::server {

// Up to `capacity` connections, opened when first needed and handed to one thread at a time. A connection
// that broke while leased is closed on return and replaced by a fresh one later.
class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<SqlConnection>()>;

    ConnectionPool(Opener open, size_t capacity);

    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
            : pool_(&pool), connection_(std::move(connection)) {}
        ~Lease();
        Lease(Lease&& other) noexcept = default;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        SqlConnection& operator*() const { return *connection_; }
        SqlConnection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<SqlConnection> connection_;
    };

    // Waits while all connections are leased. Throws StoreError when a new connection cannot be opened.
    Lease Acquire();

private:
    void Release(std::unique_ptr<SqlConnection> connection);

    Opener open_;
    size_t capacity_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::unique_ptr<SqlConnection>> idle_;
    size_t open_count_ = 0;
};

}  // namespace cargame::server
