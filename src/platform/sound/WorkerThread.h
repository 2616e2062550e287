#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

// One thread of its own for calls that may hang on another process (the
// sound server): the caller waits for each call a bounded time only. A call
// that runs over its time is left to finish on the thread; meanwhile no
// other call runs, so a server that never answers costs one thread, not one
// per call. The thread starts with the first call.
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
    bool run(std::function<void()> call, std::function<void()> late,
             std::chrono::milliseconds bound);

private:
    struct Shared;
    static void serve(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
