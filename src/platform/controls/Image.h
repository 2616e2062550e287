#pragma once

#include <QImage>
#include <QWidget>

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
