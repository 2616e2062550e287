#include "Unit1.h"

#include "About.h"
#include "Opcje.h"
#include "Opis.h"
#include "Rekl.h"
#include "platform/RandomDraw.h"
#include "platform/controls/AnimatedImage.h"
#include "platform/controls/Image.h"
#include "platform/controls/PaintBox.h"
#include "platform/controls/ProgressBar.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/desktop/WorkArea.h"
#include "platform/files/FileNames.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int PozX = 0;
int PozY = 0;
quint16 Promien = 0;
int Krok = 0;
int Szerokosc = 0;
int Wysokosc = 0;
int Zebrane = 0;
int Wymagane = 0;
QString KatalogGry;

TForm1* Form1 = nullptr;

const QString brakDzwieku = QStringLiteral(
    "Program żle zainstalowany !, w katalogu gry nie  ma plików *.wav - dźwięk wyłączony");

namespace {
const QColor outlineGrey(128, 128, 128);
const QColor vehicleRed(255, 0, 0);
const QColor trailSilver(192, 192, 192);

}  // namespace

// ---- Creation and activation ----

void TForm1::FormCreate() {
    Wymagane = 20;
    Krok = 10;
    KatalogGry = executableFolder();
    Wysokosc = PaintBox1->height();
    Szerokosc = PaintBox1->width();
    PozY = 15;
    PozX = 15;
    Promien = 5;
    AnimatedImage1->move(PozX, PozY);
}

void TForm1::FormActivate() {
    UstawTlo();
}

QWidget* TForm1::programFormOf(const QWindow* window) const {
    if (!window)
        return nullptr;  // no window of this program, not one never shown
    const QWidget* forms[] = {this, AboutBox, OpcjeForm, OpisForm, FormReklama};
    for (const QWidget* form : forms)
        if (form && form->windowHandle() == window)
            return const_cast<QWidget*>(form);
    return nullptr;
}

void TForm1::focusWindowChanged(QWindow* window) {
    // Only a change between the program's own windows counts: other
    // programs, message boxes and menus leave the last active form as it is,
    // and so does whatever a window manager does while a box is open or as
    // it closes: a box is no activation.
    QWidget* form = programFormOf(window);
    if (!form || boxesOpen_ > 0 || boxes_.focusFollowsBox())
        return;
    const bool cameBack = form == this && lastActiveForm_ != this;
    lastActiveForm_ = form;
    if (cameBack)
        FormActivate();
}

// ---- The window and its keys ----

bool TForm1::event(QEvent* event) {
    const bool result = QMainWindow::event(event);
    switch (event->type()) {
        case QEvent::Show:
            if (!followsWorkArea_ && screen() && desktopHasWorkArea()) {
                followsWorkArea_ = true;
                connect(screen(), &QScreen::availableGeometryChanged, this, &TForm1::fillWorkArea);
            }
            // Filled once mapped and framed, at its first expose: asked before
            // the frame is known, a window the size of a whole screen is
            // taken by mutter and metacity for one that goes full screen.
            fillWhenExposed_ = true;
            windowHandle()->installEventFilter(this);
            // Shown for the first time, the window counts as activated even
            // where no window manager hands it the focus.
            if (!lastActiveForm_) {
                lastActiveForm_ = this;
                FormActivate();
            }
            break;
        case QEvent::Move:
        case QEvent::WindowActivate:
            // The frame's size is known only once the window manager has
            // framed the window: fit the frame, not the client, to the area.
            if (isVisible() && frameMargins_ != frameMarginsOf(windowHandle()))
                fillWorkArea();
            break;
        default:
            break;
    }
    return result;
}

void TForm1::fillWorkArea() {
    if (!screen() || !windowHandle() || !desktopHasWorkArea())
        return;
    frameMargins_ = frameMarginsOf(windowHandle());
    fitFrame(*this, screen()->availableGeometry());
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const quint16 key = virtualKeyOf(*event);
    if (key == Vk::Tab)
        return;  // kept for moving the focus
    FormKeyDown(key);
}

void TForm1::closeEvent(QCloseEvent*) {
    Zakocz1Click();
}

void TForm1::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
}

void TForm1::Zakocz1Click() {
    QApplication::quit();
}

// ---- Menu commands that open the other windows ----

void TForm1::Poziom1Click() {
    OpcjeForm->showOrRaise();
    OpcjeForm->PageControl1->setCurrentWidget(OpcjeForm->TabSheet1);
}

void TForm1::Wygld1Click() {
    OpcjeForm->showOrRaise();
    OpcjeForm->PageControl1->setCurrentWidget(OpcjeForm->TabSheet2);
}

void TForm1::Prdko1Click() {
    OpcjeForm->showOrRaise();
    OpcjeForm->PageControl1->setCurrentWidget(OpcjeForm->TabSheet3);
}

void TForm1::Pomoc2Click() {
    OpisForm->showOrRaise();
}

void TForm1::Oprogramie1Click() {
    AboutBox->showOrRaise();
}

// ---- Background ----

void TForm1::UstawTlo() {
    // The night sky, or the clouds while the first sack shows and the cloud
    // file can be read. Decided before it is set: the board is repainted once.
    QImage background = ImageNoc->picture();
    if (!Image3->isHidden()) {
        const QImage clouds = clouds_.read(KatalogGry + QStringLiteral("Chmury.bmp"));
        if (!clouds.isNull())
            background = clouds;
    }
    Image1->setPicture(background);
}

// ---- The vehicle ----

namespace {
// The rectangle or ellipse with the corners x,y and x + 2r, y + 2r, the far
// ones exclusive: with a one pixel pen, Qt's outline covers x to x + 2r - 1.
void paintVehicle(QPainter& painter, QPoint at, quint16 r, const QColor& fill, bool square) {
    const QRect shape(at.x(), at.y(), 2 * r - 1, 2 * r - 1);
    painter.setPen(outlineGrey);
    painter.setBrush(fill);
    if (square)
        painter.drawRect(shape);
    else
        painter.drawEllipse(shape);
}
}  // namespace

const QImage& TForm1::vehiclePicture(quint16 r, const QColor& fill, bool square) {
    const quint64 key = (quint64(square) << 48) | (quint64(r) << 32) | fill.rgba();
    auto found = vehiclePictures_.find(key);
    if (found == vehiclePictures_.end()) {
        QImage vehicle(2 * r, 2 * r, QImage::Format_ARGB32_Premultiplied);
        vehicle.fill(Qt::transparent);
        QPainter painter(&vehicle);
        paintVehicle(painter, QPoint(0, 0), r, fill, square);
        found = vehiclePictures_.insert(key, vehicle);
    }
    return *found;
}

void TForm1::drawVehicle(int x, int y, quint16 r, const QColor& fill) {
    const bool square = OpcjeForm->CheckBox1->isChecked();
    const QRect area(x, y, 2 * r, 2 * r);
    // On the board, the vehicle drawn once and copied gives the same pixels as
    // drawing it afresh, at a fraction of the cost. Cut off by the board's
    // edge, Qt's square differs slightly from a cut copy: drawn in place.
    if (PaintBox1->rect().contains(area)) {
        PaintBox1->stamp(vehiclePicture(r, fill, square), area.topLeft());
        return;
    }
    {
        QPainter painter(&PaintBox1->canvasFor(area));
        paintVehicle(painter, area.topLeft(), r, fill, square);
    }
    PaintBox1->drawn(area);
}

void TForm1::RysujPojazd(int x, int y, quint16 r) {
    drawVehicle(x, y, r, vehicleRed);
}

void TForm1::ZmazPojazd(int x, int y, quint16 r) {
    drawVehicle(x, y, r, trailSilver);
}

void TForm1::FormKeyDown(quint16 key) {
    ZmazPojazd(PozX, PozY, Promien);
    if (key == Vk::Down && PozY + Krok < Wysokosc)
        PozY += Krok;
    RysujPojazd(PozX, PozY, Promien);
    ZmazPojazd(PozX, PozY, Promien);
    if (key == Vk::Left && PozX > 0)
        PozX -= Krok;
    RysujPojazd(PozX, PozY, Promien);
    ZmazPojazd(PozX, PozY, Promien);
    if (key == Vk::Right && PozX + Krok < Szerokosc)
        PozX += Krok;
    RysujPojazd(PozX, PozY, Promien);
    ZmazPojazd(PozX, PozY, Promien);
    if (key == Vk::Up && PozY > 0)
        PozY -= Krok;
    RysujPojazd(PozX, PozY, Promien);
    starTest();
}

// ---- Stars ----

bool TForm1::vehicleOn(const QWidget* picture) const {
    // Strict on every side, and wider to the right and below than to the left.
    const int left = picture->x();
    const int top = picture->y();
    return left - 10 < PozX && PozX < left + 15 && top - 15 < PozY && PozY < top + 15;
}

void TForm1::starTest() {
    if (!vehicleOn(AnimatedImageGold))
        return;
    Graj(2);
    AnimatedImageGold->hide();
    const int nW = Szerokosc / 10;
    const int nH = Wysokosc / 10;
    random_.reseed();
    if (nW >= 15)
        AnimatedImageGold->move(random_.draw(nW * 10) - 15, AnimatedImageGold->y());
    if (nH >= 15)
        AnimatedImageGold->move(AnimatedImageGold->x(), random_.draw(nH * 10) - 15);
    UstawTlo();
    AnimatedImageGold->show();
    Zebrane = Label3->text().toInt() + 1;
    Label3->setText(QString::number(Zebrane));
}

// ---- Sound ----

void TForm1::Graj(int rodzaj) {
    switch (rodzaj) {
        case 1:
            MediaPlayer1.setFileName(KatalogGry + QStringLiteral("Buzka.wav"));
            break;
        case 2:
            MediaPlayer1.setFileName(KatalogGry + QStringLiteral("Star.wav"));
            break;
        case 3:
            MediaPlayer1.setFileName(KatalogGry + QStringLiteral("Oklaski.wav"));
            break;
        default:
            break;  // the file name stays as it was
    }
    if (!MediaPlayer1.open()) {
        sayNoSound();
        return;
    }
    MediaPlayer1.play();
}

// The title says it for the rest of the run; a player who started the game
// from a terminal reads it there too, once.
void TForm1::sayNoSound() {
    if (windowTitle() != brakDzwieku)
        std::fprintf(stderr, "Lumilap: %s\n", qPrintable(brakDzwieku));
    setWindowTitle(brakDzwieku);
}

// ---- The clock, the smiley and the end of a round ----

void TForm1::Timer1Timer() {
    ProgressBar1->setPosition(ProgressBar1->position() - 1);
    if (vehicleOn(AnimatedImage1) && ProgressBar1->position() < 100) {
        Graj(1);
        ProgressBar1->setPosition(ProgressBar1->position() + 20);
    }
    if (Zebrane >= Wymagane / 2) {
        Image3->show();
        UstawTlo();
    }
    if (Zebrane >= Wymagane)
        KoniecRundy(true, true);
    if (ProgressBar1->position() == 1)
        KoniecRundy(Zebrane >= Wymagane / 2, false);
}

void TForm1::Timer2Timer() {
    const int nW = Szerokosc / 10;
    const int nH = Wysokosc / 10;
    random_.reseed();
    if (nW >= 20)
        AnimatedImage1->move(random_.draw(nW * 10 - 25), AnimatedImage1->y());
    if (nH >= 20)
        AnimatedImage1->move(AnimatedImage1->x(), random_.draw(nH * 10) - 25);
}

void TForm1::showBox(const QString& text, const QString& caption, MessageBoxes::Icon icon) {
    // The box stands over the program's window that was active and gives it
    // the focus back: closing a box is no activation of the main window.
    QWidget* owner =
        lastActiveForm_ && lastActiveForm_->isVisible() ? lastActiveForm_.data() : this;
    ++boxesOpen_;
    boxes_.show(owner, text, caption, icon);
    --boxesOpen_;
    if (boxesOpen_ == 0 && owner->isVisible())
        lastActiveForm_ = owner;
}

void TForm1::KoniecRundy(bool wygrana, bool pelna) {
    if (wygrana) {
        Timer1->stop();
        AnimatedImage1->resize(30, 30);
        Graj(3);
        if (pelna) {
            Image4->show();
            showBox(QStringLiteral("Wygrałeś ! Spróbuj wyższy stopień trudności"),
                    QStringLiteral("Gratulacje"), MessageBoxes::Icon::Information);
            Image4->hide();
        } else {
            showBox(QStringLiteral("Zdobyłeś połowę gwiazdek"), QStringLiteral("Gratulacje"),
                    MessageBoxes::Icon::Information);
        }
        Label3->setText(QStringLiteral("0"));
        Zebrane = 0;
        ProgressBar1->setPosition(120);
        Image3->hide();
    } else {
        showBox(QStringLiteral("Słabiutko spróbuj jeszcze raz!"), QStringLiteral("Kondolencje"),
                MessageBoxes::Icon::Warning);
        Label3->setText(QStringLiteral("0"));
        Zebrane = 0;
        ProgressBar1->setPosition(120);
    }
    // Runs the clock again after a won round; a running timer is left as it is.
    if (!Timer1->isActive())
        Timer1->start();
}

void TForm1::Label1Click() {
    UstawTlo();
    Label3->setText(QStringLiteral("0"));
    ProgressBar1->setPosition(120);
    Image3->hide();
    Image4->hide();
    Zebrane = 0;
}
