#include "WorkerThread.h"

#include <condition_variable>
#include <mutex>
#include <utility>

struct WorkerThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> call;
    std::function<void()> late;
    bool busy = false;      // a call waits or runs, or its late part
    bool finished = false;  // the last call has finished
    bool givenUp = false;   // its caller stopped waiting for it (or, posted, the next one)
    bool ending = false;
};

WorkerThread::~WorkerThread() {
    if (!shared_)
        return;
    bool busy = false;
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->ending = true;
        busy = shared_->busy;
    }
    shared_->changed.notify_all();
    if (busy)
        thread_.detach();  // it ends once its call returns, if ever
    else
        thread_.join();
}

bool WorkerThread::run(std::function<void()> call, std::function<void()> late,
                       std::chrono::milliseconds bound) {
    start();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::unique_lock lock(shared_->mutex);
    if (shared_->busy && shared_->givenUp)
        return false;
    if (!shared_->changed.wait_until(lock, deadline, [this] { return !shared_->busy; })) {
        shared_->givenUp = true;  // the posted call hangs
        return false;
    }
    handOver(std::move(call), std::move(late));
    if (shared_->changed.wait_until(lock, deadline, [this] { return shared_->finished; }))
        return true;
    shared_->givenUp = true;
    return false;
}

bool WorkerThread::post(std::function<void()> call, std::function<void()> late) {
    start();
    const std::lock_guard lock(shared_->mutex);
    if (shared_->busy)
        return false;
    handOver(std::move(call), std::move(late));
    return true;
}

void WorkerThread::start() {
    if (shared_)
        return;
    shared_ = std::make_shared<Shared>();
    thread_ = std::thread(serve, shared_);
}

void WorkerThread::handOver(std::function<void()> call, std::function<void()> late) {
    shared_->call = std::move(call);
    shared_->late = std::move(late);
    shared_->busy = true;
    shared_->finished = false;
    shared_->givenUp = false;
    shared_->changed.notify_all();
}

void WorkerThread::serve(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->busy || shared->ending; });
        if (!shared->busy)
            return;
        std::function<void()> call = std::exchange(shared->call, {});
        std::function<void()> late = std::exchange(shared->late, {});
        lock.unlock();
        call();
        lock.lock();
        shared->finished = true;
        if (shared->givenUp && late) {
            lock.unlock();
            late();
            lock.lock();
        }
        shared->busy = false;
        shared->changed.notify_all();
    }
}
