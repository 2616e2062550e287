/*
 * Builds the program's windows on test doubles, and gives tests helpers to show them, grab the
 * board and write game files. The constructor creates the global forms and the destructor destroys
 * them, so helpers that go through Form1 work only while a WindowSet exists.
 */
#include "Fixture.h"

#include "app/Lumilap.h"
#include "platform/controls/AnimatedImage.h"
#include "platform/controls/PaintBox.h"
#include "windows/Unit1.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTest>
#include <QTimer>

WindowSet::WindowSet() {
    Zebrane = 0;  // as at program start: the creation handler leaves it alone
    CreateForms(Services{random, boxes, sound, desktop});
    // QTemporaryDir::path() ends without a separator, so one is added.
    KatalogGry = gameDir_.path() + QLatin1Char('/');
    Form1->Timer1->stop();
    Form1->Timer2->stop();
}

WindowSet::~WindowSet() {
    // This body runs before the members are destroyed, so the doubles outlive the forms that were
    // given them.
    DestroyForms();
}

bool WindowSet::showMain() {
    Form1->show();
    Form1->activateWindow();
    return QTest::qWaitForWindowActive(Form1);
}

bool WindowSet::becomesActive(QWidget* window) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

QImage WindowSet::board() const {
    // Grabbing the parent takes in the paint box's sibling widgets too.
    return Form1->PaintBox1->parentWidget()->grab().toImage();
}

QColor WindowSet::boardPixel(int x, int y) const {
    return board().pixelColor(x, y);
}

void WindowSet::stopAnimations() const {
    Form1->AnimatedImage1->setActive(false);
    Form1->AnimatedImageGold->setActive(false);
}

void WindowSet::writeGameFile(const QString& name, const QByteArray& bytes) const {
    QFile file(gameDir_.filePath(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QString WindowSet::gameDir() const {
    return gameDir_.path();
}

QByteArray bitmapOf(const QColor& colour, int width, int height) {
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes;
}
