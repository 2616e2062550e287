#pragma once

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QVector>
#include <QWidget>

// Shows the frames of a horizontal picture strip in turn at a fixed interval,
// stretched to the control and drawn transparent: the colour of the strip's
// bottom-left pixel is left out. A hidden picture does not advance and, when
// shown again, goes on from the frame where it stopped.
class TAnimatedImage : public QWidget {
    Q_OBJECT
public:
    explicit TAnimatedImage(QWidget* parent);

    void setStrip(const QImage& strip, int frameCount);
    int frameCount() const { return frames_.size(); }

    int glyphNum() const { return glyphNum_; }
    void setGlyphNum(int frame);

    int interval() const { return timer_.interval(); }
    void setInterval(int milliseconds) { timer_.setInterval(milliseconds); }

    bool active() const { return active_; }
    void setActive(bool active);

signals:
    // Part of the parent's area has been painted anew by this control: its
    // frame changed, or it moved, resized, appeared or vanished there.
    void areaRepainted(const QRect& inParent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void nextFrame();
    void followVisibility();

    QVector<QPixmap> frames_;
    int glyphNum_ = 0;
    bool active_ = false;
    QTimer timer_;
};
