#pragma once

#include "Doubles.h"
#include "platform/Services.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <chrono>

// The program's five windows, built as at start-up on test doubles, with an
// empty game folder of their own. The timers are stopped: tests run the
// ticks themselves.
class WindowSet {
public:
    WindowSet();
    ~WindowSet();
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;

    // Shows the main window and waits until it is active.
    bool showMain();
    // Waits until the window itself is the active one (Qt counts a window as
    // active while a transient child of it has the focus).
    static bool becomesActive(QWidget* window);
    // What the board shows now: background, star, smiley and the vehicle.
    QImage board() const;
    QColor boardPixel(int x, int y) const;
    // Stops the star's blink and the smiley's faces, for a test that compares
    // the whole board at two moments: a frame could change between them.
    void stopAnimations() const;
    // Puts a file into the game folder.
    void writeGameFile(const QString& name, const QByteArray& bytes) const;
    QString gameDir() const;

    FakeSound sound;
    FixedRandom random;
    RecordingBoxes boxes;
    RecordingDesktop desktop;

private:
    QTemporaryDir gameDir_;
};

// An environment variable set (or, given a null value, unset) for the
// object's lifetime; what it was before comes back after.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const QByteArray& value)
        : name_(name), before_(qgetenv(name)) {
        set(value);
    }
    ~EnvironmentSetting() { set(before_); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    void set(const QByteArray& value) const {
        if (value.isNull())
            qunsetenv(name_);
        else
            qputenv(name_, value);
    }

    const char* name_;
    QByteArray before_;  // null when it was unset
};

// A valid Windows bitmap of one colour.
QByteArray bitmapOf(const QColor& colour, int width = 64, int height = 48);

// How long the tests' sound outputs wait for the sound server: as long as it
// takes, so that a busy machine does not turn a slow answer into a failed
// cue. What the tests check is what the answer does, not how soon it comes.
inline constexpr std::chrono::seconds patientSoundWait{30};
