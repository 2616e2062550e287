#pragma once

#include "platform/RandomDraw.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/sound/SoundOutput.h"

#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

// Plays nothing; remembers which files were opened and played, and can be
// told to fail like a missing file or a lost device.
class FakeSound final : public SoundOutput {
public:
    bool open(const QString& wavPath) override;
    void play() override;
    void prepare() override { ++prepared; }

    QStringList opened;
    QStringList played;
    int prepared = 0;
    bool failing = false;
};

// Gives the draws it was handed, in order (0 once they run out), and
// remembers what it was asked.
class FixedRandom final : public RandomDraw {
public:
    void reseed() override { ++reseeds; }
    int draw(int n) override;

    QList<int> draws;
    QList<int> asked;
    int reseeds = 0;
};

// Records each box; whileOpen, if set, runs as if the box were open (the
// nested loop of a real box), and the box is closed when it returns.
class RecordingBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString text;
        QString caption;
        Icon icon;
        QWidget* owner;  // the window the box stands over
    };
    void show(QWidget* owner, const QString& text, const QString& caption, Icon icon) override;

    QList<Shown> shown;
    std::function<void(const Shown&)> whileOpen;
};

class RecordingDesktop final : public Desktop {
public:
    void open(const QUrl& address) override { opened << address; }

    QList<QUrl> opened;
};
