#pragma once

#include <QWidget>

// A panel framed by up to two bevels: the outer one along its edge, the
// inner one inside a border of the given width.
class TPanel : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Lowered, Raised };

    TPanel(QWidget* parent, Bevel outer, Bevel inner = Bevel::None, int borderWidth = 0);

    // How far the content stands in from the panel's edge.
    int frameWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel outer_;
    Bevel inner_;
    int borderWidth_;
};
