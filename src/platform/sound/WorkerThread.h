#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// One thread of its own for calls that may hang on another process (the
// sound server): the caller waits for each call a bounded time only. A call
// that runs over its time is left to finish on the thread; meanwhile no
// other call runs, so a server that never answers costs one thread, not one
// per call. A call may also be handed over without waiting for it at all.
// The thread starts with the first call.
class WorkerThread {
public:
    WorkerThread() = default;
    // Ends an idle thread; one still busy with a call is left behind.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `call` on the thread and waits at most `bound` for it: true when
    // it has finished. False at once, running nothing, while the thread is
    // still busy with a call the caller gave up on. A call given up on is
    // followed by `late` (if set) on the thread, once it has finished.
    // Both share nothing with the caller but what they hold themselves.
    // A call handed over by post() and still running is waited for first,
    // within the same bound; given up on, it is followed by its own `late`.
    bool run(std::function<void()> call, std::function<void()> late,
             std::chrono::milliseconds bound);

    // Hands `call` to the thread and returns at once: true when it was taken,
    // false (running nothing) while the thread is still busy. `late` as for
    // run(), should a later run() give up waiting for it.
    bool post(std::function<void()> call, std::function<void()> late);

private:
    struct Shared;
    static void serve(const std::shared_ptr<Shared>& shared);
    void start();
    // With the lock held and the thread free.
    void handOver(std::function<void()> call, std::function<void()> late);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
