#pragma once

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QWidget>

// Small controls the windows are built from, where Qt has no direct match.

// Shows a picture, either stretched over the control or sizing the control
// to the picture. The stretched copy is kept until the picture or the size
// changes, so repainting a small rectangle costs only that rectangle.
class TImage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, AutoSize };

    explicit TImage(QWidget* parent, Fit fit = Fit::Stretch);

    const QImage& picture() const { return picture_; }
    // Setting the very picture shown already repaints nothing.
    void setPicture(const QImage& picture);

signals:
    // A picture has been set, a new one or the same again: whatever was
    // drawn over the control is to go.
    void pictureSet();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Fit fit_;
    QImage picture_;
};

// A surface that paints nothing of its own: what is drawn on its canvas stays
// until that part of it is wiped (a repaint of the board beneath). The canvas
// covers only as much of the control as has been drawn on, and only the part
// drawn on since the last wipe is ever painted or wiped.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent);

    // The surface to draw on in the control's coordinates, covering at least
    // `area` (within the control); call drawn() with the same area after.
    QImage& canvasFor(const QRect& area);
    void drawn(const QRect& area);
    // Copies the picture's pixels that are not transparent to `at`: for a
    // picture drawn without antialiasing and lying wholly within the
    // control, the same as drawing it there.
    void stamp(const QImage& picture, QPoint at);
    void wipe(const QRect& area);
    void wipeAll();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitCanvas();

    QImage canvas_;        // from the control's top-left corner, transparent where not drawn
    QRect drawnArea_;      // bounds everything drawn since the last wipe of all
    QSize canvasMadeFor_;  // the control's size when the drawing began
};

// A label that can be clicked.
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The classic bar of separate blocks. Positions outside the range are stored
// as the nearest end of it.
class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit TProgressBar(QWidget* parent);

    int position() const { return value(); }
    void setPosition(int position);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Helpers for laying controls out by designed pixel places. A label sizes
// itself to its text; fontPixels 0 keeps the window's font.
QLabel* makeLabel(const QString& text, QWidget* parent, QPoint place, int fontPixels = 0);
QFrame* makeBevel(QWidget* parent, const QRect& place, QFrame::Shadow shadow);
// Blue, underlined text with the hand cursor and a hint: how links look.
// `text` is the palette role the control draws its text with.
void styleAsLink(QWidget* control, QPalette::ColorRole text, const QString& hint);
QFont fontOfPixelHeight(int pixels, const QFont& base = QFont());
