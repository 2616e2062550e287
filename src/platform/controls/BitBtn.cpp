/*
 * Builds a push button whose icon is drawn at the picture's own size instead of the style's
 * default icon size.
 */
#include "BitBtn.h"

#include <QIcon>
#include <QPixmap>

TBitBtn::TBitBtn(const QString& caption, const QString& glyphPath, QWidget* parent)
    : QPushButton(caption, parent) {
    const QPixmap glyph(glyphPath);
    if (glyph.isNull())
        return;  // a missing glyph leaves the caption alone
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
}

TBitBtn* TBitBtn::ok(QWidget* parent) {
    return new TBitBtn(QStringLiteral("OK"), QStringLiteral(":/pictures/ok_glif.png"), parent);
}
