/*
 * Makes and styles small controls that are placed by pixel coordinates; the makers hand the parent
 * ownership of what they create.
 */
#include "LayoutHelpers.h"

QLabel* makeLabel(const QString& text, QWidget* parent, QPoint place, int fontPixels) {
    auto* label = new QLabel(text, parent);
    if (fontPixels > 0)
        label->setFont(fontOfPixelHeight(fontPixels));
    label->move(place);
    // Comes after the font is set, since the size is worked out from the text in that font.
    label->adjustSize();
    return label;
}

void styleAsLink(QWidget* control, QPalette::ColorRole text, const QString& hint) {
    // Changing a copy of the palette keeps the control's other colours.
    QPalette colours = control->palette();
    colours.setColor(text, Qt::blue);
    control->setPalette(colours);
    QFont font = control->font();
    font.setUnderline(true);
    control->setFont(font);
    control->setCursor(Qt::PointingHandCursor);
    control->setToolTip(hint);
}

QFrame* makeBevel(QWidget* parent, const QRect& place, QFrame::Shadow shadow) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameStyle(QFrame::Panel | shadow);
    bevel->setLineWidth(1);
    bevel->setGeometry(place);
    return bevel;
}

QFont fontOfPixelHeight(int pixels) {
    QFont font;
    font.setPixelSize(pixels);
    return font;
}
