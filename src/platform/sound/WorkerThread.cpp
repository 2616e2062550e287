/*
 * Callers place a call in a single slot shared with one thread, which takes it out, runs it
 * unlocked and marks the slot free again. The mutex guards that slot and its flags, and one
 * condition variable carries the news both ways. A caller that stops waiting leaves a count
 * behind, from which the thread learns that the late part is due and later callers learn that it
 * is stuck.
 */
#include "WorkerThread.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace {
// A call that outlasts this many callers' bounds hangs: the thread is stuck.
constexpr int boundsBeforeStuck = 2;
}  // namespace

struct WorkerThread::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::function<void()> call;
    std::function<void()> late;
    bool busy = false;          // a call waits or runs, or its late part
    bool finished = false;      // the last call has finished
    bool endsByItself = false;  // the last call waits on no other process
    int boundsRunOut = 0;       // the callers' bounds the last call outlasted
    bool ending = false;
};

WorkerThread::~WorkerThread() {
    if (!shared_)
        return;
    std::unique_lock lock(shared_->mutex);
    // A busy call that waits on another process passes this wait at once; it is detached below.
    shared_->changed.wait(lock, [this] { return !shared_->busy || !shared_->endsByItself; });
    shared_->ending = true;
    const bool busy = shared_->busy;
    lock.unlock();
    shared_->changed.notify_all();
    if (busy)
        thread_.detach();  // it ends once its call returns, if ever
    else
        thread_.join();
}

WorkerThread::Outcome WorkerThread::run(std::function<void()> call, std::function<void()> late,
                                        std::chrono::milliseconds bound) {
    start();
    const auto deadline = std::chrono::steady_clock::now() + bound;
    std::unique_lock lock(shared_->mutex);
    // Runs with the lock held. With a limit of 2, the first wait to run out on a call gives late,
    // the second stuck.
    const auto ranOut = [this] {
        return ++shared_->boundsRunOut >= boundsBeforeStuck ? Outcome::stuck : Outcome::late;
    };
    if (shared_->busy && shared_->boundsRunOut >= boundsBeforeStuck)
        return Outcome::stuck;
    // Both waits share one deadline: with a bound of 400 ms, 300 spent here leave 100 for the new
    // call.
    if (!shared_->changed.wait_until(lock, deadline, [this] { return !shared_->busy; }))
        return ranOut();
    handOver(std::move(call), std::move(late), false);
    // Checked under the lock even at the deadline, so a call either counts as finished here or
    // gets its late part, not both.
    if (shared_->changed.wait_until(lock, deadline, [this] { return shared_->finished; }))
        return Outcome::finished;
    return ranOut();
}

bool WorkerThread::post(std::function<void()> call, std::function<void()> late, bool endsByItself) {
    start();
    const std::lock_guard lock(shared_->mutex);
    if (shared_->busy)
        return false;
    handOver(std::move(call), std::move(late), endsByItself);
    return true;
}

void WorkerThread::start() {
    if (shared_)
        return;
    shared_ = std::make_shared<Shared>();
    // The thread keeps its own copy of the pointer, so the state outlives a destructor that
    // detaches.
    thread_ = std::thread(serve, shared_);
}

void WorkerThread::handOver(std::function<void()> call, std::function<void()> late,
                            bool endsByItself) {
    shared_->call = std::move(call);
    shared_->late = std::move(late);
    shared_->busy = true;
    shared_->finished = false;
    shared_->endsByItself = endsByItself;
    shared_->boundsRunOut = 0;
    shared_->changed.notify_all();
}

void WorkerThread::serve(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->busy || shared->ending; });
        // A call already handed over still runs when the end is asked for.
        if (!shared->busy)
            return;
        std::function<void()> call = std::exchange(shared->call, {});
        std::function<void()> late = std::exchange(shared->late, {});
        lock.unlock();
        call();
        call = {};  // what it holds goes before the caller hears it finished
        lock.lock();
        shared->finished = true;
        if (shared->boundsRunOut > 0 && late) {
            lock.unlock();
            late();
            late = {};
            lock.lock();
        }
        // Cleared after the late part, so the next call cannot overlap it.
        shared->busy = false;
        shared->changed.notify_all();
    }
}
