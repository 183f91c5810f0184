/*
 * Lends database connections to threads: Acquire takes an idle one or opens another while below
 * the capacity, and the Lease's destructor gives it back through Release, which wakes a waiting
 * thread.
 */
#include "server/store/ConnectionPool.h"

namespace cargame::server {

ConnectionPool::ConnectionPool(Opener open, size_t capacity) : open_(std::move(open)), capacity_(capacity) {
    if (capacity_ == 0) capacity_ = 1;
}

ConnectionPool::Lease::~Lease() {
    // A Lease that was moved from holds null and returns nothing.
    if (connection_) pool_->Release(std::move(connection_));
}

ConnectionPool::Lease ConnectionPool::Acquire() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [&] { return !idle_.empty() || open_count_ < capacity_; });
    if (!idle_.empty()) {
        std::unique_ptr<SqlConnection> connection = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(connection));
    }
    // Counting the slot before unlocking keeps other threads within the capacity while open_ runs
    // without the lock; a failed open gives the slot back and wakes a waiter.
    ++open_count_;
    lock.unlock();
    try {
        return Lease(*this, open_());
    } catch (...) {
        lock.lock();
        --open_count_;
        released_.notify_one();
        throw;
    }
}

void ConnectionPool::Release(std::unique_ptr<SqlConnection> connection) {
    std::lock_guard lock(mutex_);
    if (connection->Usable()) {
        idle_.push_back(std::move(connection));
    } else {
        connection.reset();
        --open_count_;
    }
    released_.notify_one();
}

}  // namespace cargame::server
