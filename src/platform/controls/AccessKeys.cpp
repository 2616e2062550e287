/*
 * Keeps the keys already marked with an ampersand and marks a free letter in the other captions.
 */
#include "AccessKeys.h"

QStringList withAccessKeys(const QStringList& captions) {
    QString taken;
    for (const QString& caption : captions) {
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < caption.size())
            taken += caption.at(amp + 1).toLower();
    }
    // Keys present in the input are all taken by now: "Open" before "&Options" becomes "O&pen". A
    // caption with no free letter stays unmarked.
    QStringList result;
    for (QString caption : captions) {
        if (!caption.contains(QLatin1Char('&'))) {
            for (qsizetype i = 0; i < caption.size(); ++i) {
                const QChar letter = caption.at(i).toLower();
                if (letter.isLetter() && !taken.contains(letter)) {
                    taken += letter;
                    caption.insert(i, QLatin1Char('&'));
                    break;
                }
            }
        }
        result << caption;
    }
    return result;
}
