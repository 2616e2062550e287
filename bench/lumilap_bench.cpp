// The game's windows built as at start-up (on services that do nothing), on
// a 1920 x 1080 board under the offscreen platform, with the cost of what the
// player and the timers make it do:
//
//   lumilap_bench idle SECONDS   the timers and animations run on their own;
//                                also the clock's mean tick and a round's length
//   lumilap_bench keys N         arrow keys, each with the repaint it causes
//   lumilap_bench squarekeys N   the same with the square vehicle
//   lumilap_bench tick N         clock ticks from half the goal on, also
//                                with a large cloud file (36 MB) beside the game
//   lumilap_bench reset N        background resets under the night sky
//
// Each prints "name=value" lines: times per call are medians in
// microseconds of thread CPU time, "px" the area handed to paint events per
// call, summed over all widgets (a pixel painted by two widgets counts twice),
// "px_<widget>" the same for one widget. Run "keys" under callgrind with
// --instr-atstart=no: only the keys and their repaints are instrumented.
#include "QuietServices.h"
#include "app/Lumilap.h"
#include "platform/controls/AnimatedImage.h"
#include "platform/controls/Image.h"
#include "platform/controls/PaintBox.h"
#include "platform/controls/ProgressBar.h"
#include "windows/Opcje.h"
#include "windows/Unit1.h"

#include <valgrind/callgrind.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

constexpr QSize benchBoard(1920, 1080);

double threadCpuMicroseconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) * 1e-3;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Sums the area of every paint event, per widget of the board and panel.
class PaintCounter : public QObject {
public:
    bool counting = true;

    void reset() { areas_.clear(); }
    const QMap<QString, qint64>& areas() const { return areas_; }
    qint64 total() const {
        qint64 sum = 0;
        for (qint64 area : areas_)
            sum += area;
        return sum;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (counting && event->type() == QEvent::Paint && watched->isWidgetType()) {
            qint64 area = 0;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                area += qint64(rect.width()) * rect.height();
            areas_[nameOf(static_cast<QWidget*>(watched))] += area;
        }
        return false;
    }

private:
    static QString nameOf(const QWidget* widget) {
        const std::pair<const QWidget*, const char*> known[] = {
            {Form1->Image1, "Image1"},
            {Form1->PaintBox1, "PaintBox1"},
            {Form1->AnimatedImage1, "AnimatedImage1"},
            {Form1->AnimatedImageGold, "AnimatedImageGold"},
            {Form1->ProgressBar1, "ProgressBar1"},
            {Form1->Panel1, "Panel1"},
            {Form1->PaintBox1->parentWidget(), "board"},
            {Form1, "Form1"},
        };
        for (const auto& [pointer, name] : known)
            if (pointer == widget)
                return QString::fromLatin1(name);
        return QStringLiteral("other");
    }

    QMap<QString, qint64> areas_;
};

PaintCounter* paints = nullptr;

void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void setAnimations(bool running) {
    Form1->AnimatedImage1->setActive(running);
    Form1->AnimatedImageGold->setActive(running);
}

// The main window shown with its board at benchBoard, everything painted.
bool showBoard() {
    Form1->show();
    if (!QTest::qWaitForWindowExposed(Form1))
        return false;
    // The window fills the work area once exposed: that comes first.
    settle();
    QWidget* board = Form1->PaintBox1->parentWidget();
    Form1->resize(benchBoard.width(), benchBoard.height() + Form1->height() - board->height());
    QTest::qWait(200);
    settle();
    return board->size() == benchBoard && Form1->Image1->size() == benchBoard;
}

void pressKey(Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(Form1, &press);
}

// Right and left along a row far from the star and the smiley, 30 steps
// each way.
Qt::Key keyNumber(int i) {
    return (i / 30) % 2 ? Qt::Key_Left : Qt::Key_Right;
}

void parkVehicle() {
    PozX = 100;
    PozY = 300;
    Form1->AnimatedImage1->move(15, 15);
    Form1->AnimatedImageGold->move(330, 125);
}

// A trail of `keys` steps, half of them right, then back left.
void drawTrail(int keys) {
    for (int i = 0; i < keys; ++i)
        pressKey(i < keys / 2 ? Qt::Key_Right : Qt::Key_Left);
    settle();
}

void printPaints(const char* prefix, int calls) {
    std::printf("%s_px=%.0f\n", prefix, double(paints->total()) / calls);
    for (auto it = paints->areas().begin(); it != paints->areas().end(); ++it)
        std::printf("%s_px_%s=%.0f\n", prefix, qPrintable(it.key()), double(it.value()) / calls);
}

// Runs `call` n times after `prepare` (not counted), each call followed by
// the repaint it causes; prints the median time and the painted areas.
void measure(const char* name, int n, const std::function<void()>& prepare,
             const std::function<void()>& call) {
    for (int i = 0; i < 3; ++i) {  // warm caches and first-time scaling
        prepare();
        call();
        settle();
    }
    std::vector<double> times;
    paints->reset();
    for (int i = 0; i < n; ++i) {
        paints->counting = false;
        prepare();
        paints->counting = true;
        const double from = threadCpuMicroseconds();
        call();
        settle();
        times.push_back(threadCpuMicroseconds() - from);
    }
    std::printf("%s_us=%.1f\n", name, median(times));
    printPaints(name, n);
}

int runIdle(double seconds) {
    paints->reset();
    QElapsedTimer wall;
    wall.start();
    // When the clock ticks: a round from a full clock lasts 119 ticks.
    std::vector<qint64> ticks;
    QObject::connect(Form1->Timer1, &QTimer::timeout,
                     [&ticks, &wall] { ticks.push_back(wall.nsecsElapsed()); });
    const double from = threadCpuMicroseconds();
    QTest::qWait(static_cast<int>(seconds * 1000));
    const double used = threadCpuMicroseconds() - from;
    std::printf("idle_cpu_pct=%.3f\n", used / (double(wall.elapsed()) * 1e3) * 100);
    printPaints("idle_per_s", static_cast<int>(seconds));
    if (ticks.size() > 1) {
        const double tickMs = double(ticks.back() - ticks.front()) / double(ticks.size() - 1) / 1e6;
        std::printf("tick_ms=%.2f\nround_s=%.2f\n", tickMs, tickMs * 119 / 1000);
    }
    return 0;
}

int runKeys(int n) {
    setAnimations(false);
    parkVehicle();
    drawTrail(60);
    paints->reset();
    std::vector<double> times;
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < n; ++i) {
        const double from = threadCpuMicroseconds();
        pressKey(keyNumber(i));
        settle();
        times.push_back(threadCpuMicroseconds() - from);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("keys=%d\n", n);
    std::printf("key_us=%.1f\n", median(times));
    printPaints("key", n);
    return 0;
}

// Half the goal reached, the first sack shown, the clouds beside the game.
void atHalfTheGoal() {
    Zebrane = Wymagane / 2;
    Form1->Label3->setText(QString::number(Zebrane));
    Form1->Timer1Timer();
    settle();
}

void keepClockRunning() {
    Form1->ProgressBar1->setPosition(110);
}

// 3500 x 3500 pixels of 24 bits: 36.8 MB.
constexpr QSize largeClouds(3500, 3500);

template <typename T>
void appendLittleEndian(QByteArray& out, T value) {
    const T le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&le), sizeof le);
}

// An uncompressed 24-bit Windows bitmap of one colour, written row by row.
bool writeLargeBitmap(const QString& path, QSize size) {
    const quint32 rowBytes = (quint32(size.width()) * 3 + 3) / 4 * 4;
    const quint32 pixelBytes = rowBytes * quint32(size.height());
    QByteArray header("BM");
    appendLittleEndian<quint32>(header, 54 + pixelBytes);
    appendLittleEndian<quint32>(header, 0);
    appendLittleEndian<quint32>(header, 54);
    appendLittleEndian<quint32>(header, 40);
    appendLittleEndian<qint32>(header, size.width());
    appendLittleEndian<qint32>(header, size.height());
    appendLittleEndian<quint16>(header, 1);
    appendLittleEndian<quint16>(header, 24);
    for (int i = 0; i < 6; ++i)
        appendLittleEndian<quint32>(header, 0);
    QByteArray row;
    for (int x = 0; x < size.width(); ++x)
        row.append("\xf0\xd0\xc0", 3);
    row.resize(rowBytes, '\0');
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(header) != header.size())
        return false;
    for (int y = 0; y < size.height(); ++y)
        if (file.write(row) != row.size())
            return false;
    return true;
}

bool ageFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                            QFileDevice::FileModificationTime);
}

int runTick(int n, const QString& gameDir) {
    setAnimations(false);
    parkVehicle();
    atHalfTheGoal();
    if (Form1->Image3->isHidden() ||
        Form1->Image1->picture().cacheKey() == Form1->ImageNoc->picture().cacheKey()) {
        std::fprintf(stderr, "the clouds did not come\n");
        return 1;
    }
    const auto tick = [] { Form1->Timer1Timer(); };
    measure("tick_clean", n, keepClockRunning, tick);
    const auto trailThenTick = [] {
        keepClockRunning();
        drawTrail(10);
    };
    measure("tick_trail", n, trailThenTick, tick);

    // The worst case: a different cloud file at every tick.
    QFile original(gameDir + QStringLiteral("/Chmury.bmp"));
    original.open(QIODevice::ReadOnly);
    QByteArray clouds = original.readAll();
    original.close();
    int flips = 0;
    const auto changeClouds = [&] {
        keepClockRunning();
        clouds[clouds.size() - 1] = char(++flips);
        QFile file(gameDir + QStringLiteral("/Chmury.bmp"));
        file.open(QIODevice::WriteOnly);
        file.write(clouds);
    };
    measure("tick_newfile", std::min(n, 50), changeClouds, tick);

    // A large cloud file that has lain beside the game for an hour: each
    // tick from half the goal on puts it on the board.
    const QString path = gameDir + QStringLiteral("/Chmury.bmp");
    if (!writeLargeBitmap(path, largeClouds) || !ageFile(path)) {
        std::fprintf(stderr, "cannot write the large cloud file\n");
        return 1;
    }
    std::printf("large_clouds_mb=%.1f\n", double(QFile(path).size()) / (1024 * 1024));
    measure("tick_largefile", std::min(n, 20), keepClockRunning, tick);
    return 0;
}

int runReset(int n) {
    setAnimations(false);
    parkVehicle();
    Form1->Image3->hide();
    const auto reset = [] { Form1->UstawTlo(); };
    const auto clean = [] {};
    const auto trail = [] { drawTrail(10); };
    measure("reset_clean", n, clean, reset);
    measure("reset_trail", n, trail, reset);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s idle|keys|squarekeys|tick|reset N\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLatin1(argv[1]);
    const double count = QByteArray(argv[2]).toDouble();
    QuietServices quiet;
    TApplication application(argc, argv, quiet.boxes);
    CreateForms(quiet.services());
    Form1->Timer1->stop();
    Form1->Timer2->stop();

    // A game folder of its own, with the clouds, which "tick" rewrites. They
    // are dated an hour back, as beside an installed game.
    QTemporaryDir gameDir;
    QFile::copy(QStringLiteral(LUMILAP_BENCH_GAME_DIR "/Chmury.bmp"),
                gameDir.filePath(QStringLiteral("Chmury.bmp")));
    ageFile(gameDir.filePath(QStringLiteral("Chmury.bmp")));
    KatalogGry = gameDir.path() + QLatin1Char('/');

    PaintCounter counter;
    paints = &counter;
    application.installEventFilter(&counter);
    if (!showBoard()) {
        std::fprintf(stderr, "the board is not %dx%d\n", benchBoard.width(), benchBoard.height());
        return 1;
    }
    std::printf("board=%dx%d\n", Form1->Image1->width(), Form1->Image1->height());
    int result = 2;
    if (mode == QLatin1String("idle")) {
        Form1->Timer1->start();
        Form1->Timer2->start();
        result = runIdle(count);
    } else if (mode == QLatin1String("keys")) {
        result = runKeys(static_cast<int>(count));
    } else if (mode == QLatin1String("squarekeys")) {
        OpcjeForm->CheckBox1->setChecked(true);
        result = runKeys(static_cast<int>(count));
    } else if (mode == QLatin1String("tick")) {
        result = runTick(static_cast<int>(count), gameDir.path());
    } else if (mode == QLatin1String("reset")) {
        result = runReset(static_cast<int>(count));
    }
    std::fflush(stdout);
    DestroyForms();
    return result;
}
