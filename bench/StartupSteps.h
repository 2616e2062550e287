#pragma once

// Start-up steps as the benchmarks print them: "NAME=WALL/CPU", the wall time
// in ms since main() began and the process's CPU time so far.
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>

inline double milliseconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Taken as the program's statics are made, just before main().
inline const double mainBegan = milliseconds(CLOCK_MONOTONIC);

inline void step(const char* name) {
    std::printf("%s=%.2f/%.2f\n", name, milliseconds(CLOCK_MONOTONIC) - mainBegan,
                milliseconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stdout);
}

// Installed on a window: prints the step "first_paint" once the window has
// first been painted, children and all, then runs `then` (if set).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> then = {}) : then_(std::move(then)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // After the whole window has been painted.
            QTimer::singleShot(0, this, [this] {
                step("first_paint");
                if (then_)
                    then_();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};
