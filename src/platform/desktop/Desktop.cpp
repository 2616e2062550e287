/*
 * Passes an address to Qt, which picks the program by its scheme.
 */
#include "Desktop.h"

#include <QDesktopServices>
#include <QUrl>

void QtDesktop::open(const QUrl& address) {
    QDesktopServices::openUrl(address);
}
