// Starts a program on the X server of $DISPLAY and reports, on one line of
// "key=value" pairs:
//   map_ms   from the fork to the moment its top-level window with the given
//            title is mapped (watched on the root window's substructure, so
//            the time is taken when the server maps the window, not polled);
//   cpu_ms   the CPU time the program had used by then (10 ms steps);
//   hwm_kb   peak resident memory (VmHWM) after --hold seconds shown;
//   cpu_pct  CPU time (user + system, all threads) over --idle seconds after
//            --settle seconds shown, as a share of one core; with --xpid, the
//            X server's share over the same span as x_cpu_pct, with
//            --serverpid (once for each of its processes), the sound
//            server's as server_cpu_pct;
//   wakeups_per_s  the program's context switches (voluntary and not, all
//            threads alive at the end) per second over the same span: how
//            often it wakes up; the sound server's as server_wakeups_per_s.
// Then the program is stopped again.
//
//   launch_probe [--hold S] [--settle S --idle S] [--xpid PID] [--serverpid PID]...
//                TITLE PROGRAM [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

double nowSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void sleepSeconds(double seconds) {
    if (seconds <= 0)
        return;
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((seconds - static_cast<double>(ts.tv_sec)) * 1e9);
    while (nanosleep(&ts, &ts) != 0) {
    }
}

// Windows vanish while they are looked at; such errors are expected.
int ignoreXErrors(Display*, XErrorEvent*) {
    return 0;
}

bool hasTitle(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = title == name;
    XFree(name);
    return same;
}

bool isViewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Waits for a window with the title to be mapped; the seconds at that
// moment, or nothing after the timeout.
std::optional<double> waitForMap(Display* display, const std::string& title, double deadline) {
    const int fd = ConnectionNumber(display);
    while (nowSeconds() < deadline) {
        if (!XPending(display)) {
            pollfd ready{fd, POLLIN, 0};
            poll(&ready, 1, 50);
            continue;
        }
        XEvent event{};
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            // A new top-level: watch its own mapping and title from now on,
            // and catch up in case it was mapped before we looked.
            const Window window = event.xcreatewindow.window;
            XSelectInput(display, window, StructureNotifyMask | PropertyChangeMask);
            XSync(display, False);
            if (isViewable(display, window) && hasTitle(display, window, title))
                return nowSeconds();
        } else if (event.type == MapNotify) {
            if (hasTitle(display, event.xmap.window, title))
                return nowSeconds();
        } else if (event.type == PropertyNotify) {
            // A title set after mapping still counts, from when it is set.
            const Window window = event.xproperty.window;
            if (isViewable(display, window) && hasTitle(display, window, title))
                return nowSeconds();
        }
    }
    return std::nullopt;
}

std::string procField(pid_t pid, const std::string& file) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The number after "key:" in a status file under /proc/PID ("status",
// or "task/TID/status" for one thread); -1 when there is none.
long statusValue(pid_t pid, const std::string& file, const std::string& key) {
    std::istringstream lines(procField(pid, file));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(key + ":", 0) == 0)
            return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
    return -1;
}

long statusKilobytes(pid_t pid, const std::string& key) {
    return statusValue(pid, "status", key);
}

// User plus system time of all the process's threads, in seconds.
double cpuSeconds(pid_t pid) {
    const std::string stat = procField(pid, "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    // Fields after the command: state is field 3; utime and stime are 14, 15.
    for (int index = 3; index <= 15 && fields >> field; ++index)
        if (index >= 14)
            ticks += std::strtod(field.c_str(), nullptr);
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Context switches of all the process's threads so far: each is a wake-up.
// A thread that ended takes its count along.
long contextSwitches(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* folder = opendir(tasks.c_str());
    if (!folder)
        return -1;
    long switches = 0;
    while (const dirent* task = readdir(folder)) {
        if (task->d_name[0] == '.')
            continue;
        const std::string status = std::string("task/") + task->d_name + "/status";
        switches += std::max(0L, statusValue(pid, status, "voluntary_ctxt_switches")) +
                    std::max(0L, statusValue(pid, status, "nonvoluntary_ctxt_switches"));
    }
    closedir(folder);
    return switches;
}

// A figure of a server made of several processes: the sum over them.
template <typename Figure>
auto sum(const std::vector<pid_t>& pids, Figure figure) {
    decltype(figure(0)) total = 0;
    for (const pid_t pid : pids)
        total += figure(pid);
    return total;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    const double deadline = nowSeconds() + 5;
    while (nowSeconds() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        sleepSeconds(0.01);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct Options {
    double hold = 0;
    double settle = 0;
    double idle = 0;
    pid_t xpid = 0;
    std::vector<pid_t> serverpids;
    std::string title;
    std::vector<char*> command;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string name = argv[i];
        const double value = std::strtod(argv[i + 1], nullptr);
        if (name == "--hold")
            options.hold = value;
        else if (name == "--settle")
            options.settle = value;
        else if (name == "--idle")
            options.idle = value;
        else if (name == "--xpid")
            options.xpid = static_cast<pid_t>(value);
        else if (name == "--serverpid")
            options.serverpids.push_back(static_cast<pid_t>(value));
        else
            return std::nullopt;
    }
    if (argc - i < 2)
        return std::nullopt;
    options.title = argv[i++];
    for (; i < argc; ++i)
        options.command.push_back(argv[i]);
    options.command.push_back(nullptr);
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: %s [--hold S] [--settle S --idle S] [--xpid PID] [--serverpid PID] "
                     "TITLE PROGRAM [ARGS...]\n",
                     argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double started = nowSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execv(options->command[0], options->command.data());
        _exit(127);
    }
    const auto mapped = waitForMap(display, options->title, started + 30);
    if (!mapped) {
        std::fprintf(stderr, "no window \"%s\" within 30 s\n", options->title.c_str());
        stop(pid);
        return 1;
    }
    std::printf("map_ms=%.2f cpu_ms=%.0f", (*mapped - started) * 1000, cpuSeconds(pid) * 1000);
    if (options->hold > 0) {
        sleepSeconds(*mapped + options->hold - nowSeconds());
        std::printf(" hwm_kb=%ld rss_kb=%ld", statusKilobytes(pid, "VmHWM"),
                    statusKilobytes(pid, "VmRSS"));
    }
    if (options->idle > 0) {
        sleepSeconds(*mapped + options->settle - nowSeconds());
        const double from = nowSeconds();
        const double cpuFrom = cpuSeconds(pid);
        const double xFrom = options->xpid ? cpuSeconds(options->xpid) : 0;
        const double serverFrom = sum(options->serverpids, cpuSeconds);
        const long serverSwitchesFrom = sum(options->serverpids, contextSwitches);
        const long switchesFrom = contextSwitches(pid);
        sleepSeconds(options->idle);
        const double span = nowSeconds() - from;
        std::printf(" cpu_pct=%.3f wakeups_per_s=%.1f", (cpuSeconds(pid) - cpuFrom) / span * 100,
                    static_cast<double>(contextSwitches(pid) - switchesFrom) / span);
        if (options->xpid)
            std::printf(" x_cpu_pct=%.3f", (cpuSeconds(options->xpid) - xFrom) / span * 100);
        if (!options->serverpids.empty())
            std::printf(" server_cpu_pct=%.3f server_wakeups_per_s=%.1f",
                        (sum(options->serverpids, cpuSeconds) - serverFrom) / span * 100,
                        static_cast<double>(sum(options->serverpids, contextSwitches) -
                                            serverSwitchesFrom) /
                            span);
    }
    std::printf("\n");
    std::fflush(stdout);
    stop(pid);
    XCloseDisplay(display);
    return 0;
}
