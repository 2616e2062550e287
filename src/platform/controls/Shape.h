#pragma once

#include <QColor>
#include <QWidget>

// A filled figure with a thin black outline: a circle, or a square, as large
// as the control allows.
class TShape : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Circle, Square };

    TShape(QWidget* parent, Kind kind, const QColor& fill);

    Kind kind() const { return kind_; }
    void setKind(Kind kind);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QColor fill_;
};
