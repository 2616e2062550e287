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
    // How a run() ended.
    enum class Outcome {
        finished,  // the call ran and returned within the bound
        late,      // the call, or the one still running before it, ran over the bound
        stuck,     // a call has run over two callers' bounds: this one was not run
    };

    WorkerThread() = default;
    // Waits for a call that ends by itself (see waitForEndingCall()), ends
    // an idle thread, and leaves one still busy with a call behind.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Runs `call` on the thread and waits at most `bound` for it. A call
    // still running (given up on by an earlier caller, or posted) is waited
    // for first, within the same bound; should it not return then, `call`
    // is not run, and the thread counts as stuck once a call has outlasted
    // two callers' bounds: run() is then stuck at once until it returns. A
    // call given up on is followed by its `late` (if set) on the thread,
    // once it has returned. Both share nothing with the caller but what they
    // hold themselves.
    Outcome run(std::function<void()> call, std::function<void()> late,
                std::chrono::milliseconds bound);

    // Hands `call` to the thread and returns at once: true when it was taken,
    // false (running nothing) while the thread is still busy. `late` as for
    // run(), should a later run() give up waiting for it. A call that
    // `endsByItself` (it waits on no other process) is waited for, however
    // long, by the destructor.
    bool post(std::function<void()> call, std::function<void()> late, bool endsByItself = false);

private:
    struct Shared;
    static void serve(const std::shared_ptr<Shared>& shared);
    void start();
    // With the lock held and the thread free.
    void handOver(std::function<void()> call, std::function<void()> late, bool endsByItself);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};
