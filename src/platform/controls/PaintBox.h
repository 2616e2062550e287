#pragma once

#include <QImage>
#include <QWidget>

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
