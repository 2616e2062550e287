#pragma once

#include <QProgressBar>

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
