#pragma once

#include <QPushButton>

// A push button with a small picture before its caption.
class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    TBitBtn(const QString& caption, const QString& glyphPath, QWidget* parent);

    // The OK kind: the tick glyph and the caption "OK".
    static TBitBtn* ok(QWidget* parent);
};
