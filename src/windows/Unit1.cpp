#include "Unit1.h"

#include "About.h"
#include "Opcje.h"
#include "Opis.h"
#include "Rekl.h"
#include "platform/AccessKeys.h"
#include "platform/AnimatedImage.h"
#include "platform/FileNames.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/LayoutHelpers.h"
#include "platform/MessageBoxes.h"
#include "platform/PaintBox.h"
#include "platform/ProgressBar.h"
#include "platform/RandomDraw.h"
#include "platform/Services.h"
#include "platform/WorkArea.h"

#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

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
// The board as designed; the rules keep to it however large the window grows.
constexpr QSize designedBoard(639, 384);
constexpr int panelHeight = 59;
// How long after a box closes the window manager's focus changes are
// still the box's.
constexpr int focusSettlesMs = 1000;

const QColor outlineGrey(128, 128, 128);
const QColor vehicleRed(255, 0, 0);
const QColor trailSilver(192, 192, 192);

QImage picture(const char* name) {
    return QImage(QStringLiteral(":/pictures/") + QLatin1String(name));
}

}  // namespace

TForm1::TForm1(const Services& services)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint),
      MediaPlayer1(services.sound),
      random_(services.random),
      boxes_(services.boxes) {
    setWindowTitle(QStringLiteral("Lumilap"));
    setFont(fontOfPixelHeight(11));
    setFocusPolicy(Qt::StrongFocus);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    board_ = new QWidget(client);
    board_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Panel1 = new QFrame(client);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(panelHeight);
    layout->addWidget(board_);
    layout->addWidget(Panel1);
    setCentralWidget(client);

    buildBoard(board_);
    buildPanel();
    buildMenus();

    // Precise timers keep their interval on average; coarse ones may run up
    // to 5 % late and drift, which lengthens every round.
    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setTimerType(Qt::PreciseTimer);
    Timer2->setInterval(6000);
    connect(Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
    Timer1->start();
    Timer2->start();

    // Created at its designed size: some window managers maximise a window
    // that is mapped larger than the work area. It is fitted once shown.
    resize(designedBoard.width(),
           menuBar()->sizeHint().height() + designedBoard.height() + panelHeight);
    // Where the compositor keeps the work area to itself, only it can fit the
    // window to what its panels leave free.
    if (!desktopHasWorkArea())
        setWindowState(Qt::WindowMaximized);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm1::focusWindowChanged);
    FormCreate();
}

void TForm1::buildBoard(QWidget* board) {
    const QRect whole(QPoint(0, 0), designedBoard);
    ImageNoc = new TImage(board);
    ImageNoc->setGeometry(whole);
    ImageNoc->hide();
    // Stored with a colour table, which decodes quickly; stretched over the
    // board from 32-bit pixels, which Qt scales without converting first.
    ImageNoc->setPicture(picture("nocne_niebo.png").convertToFormat(QImage::Format_RGB32));

    Image1 = new TImage(board);
    Image1->setGeometry(whole);

    AnimatedImage1 = new TAnimatedImage(board);
    AnimatedImage1->setGeometry(459, 52, 17, 17);
    AnimatedImage1->setStrip(picture("buzka.png"), 2);
    AnimatedImage1->setInterval(600);
    AnimatedImage1->setGlyphNum(1);
    AnimatedImage1->setActive(true);

    AnimatedImageGold = new TAnimatedImage(board);
    AnimatedImageGold->setGeometry(330, 125, 17, 17);
    AnimatedImageGold->setStrip(picture("gwiazda.png"), 3);
    AnimatedImageGold->setInterval(300);
    AnimatedImageGold->setActive(true);

    PaintBox1 = new TPaintBox(board);
    PaintBox1->setGeometry(whole);
    PaintBox1->setToolTip(QStringLiteral("Poruszaj się strzałkami klawiatury"));

    // A repaint of the board beneath takes the vehicle and its trail with it.
    connect(Image1, &TImage::pictureSet, PaintBox1, &TPaintBox::wipeAll);
    for (TAnimatedImage* animated : {AnimatedImage1, AnimatedImageGold})
        connect(animated, &TAnimatedImage::areaRepainted, PaintBox1, &TPaintBox::wipe);
    board->installEventFilter(this);
    for (QWidget* control : board->findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
}

void TForm1::buildPanel() {
    Label2 = makeLabel(QStringLiteral("Zebranych gwiazdek: "), Panel1, {384, 24}, 13);
    Label3 = makeLabel(QStringLiteral("0"), Panel1, {520, 16}, 19);
    Label3->setFixedWidth(32);
    Bevel1 = makeBevel(Panel1, QRect(8, 16, 65, 34), QFrame::Raised);
    Label1 = new TLabel(QStringLiteral("START"), Panel1);
    Label1->setFont(fontOfPixelHeight(16));
    Label1->setGeometry(16, 24, 54, 20);
    Label1->setToolTip(QStringLiteral("Zaczynamy od nowa"));
    connect(Label1, &TLabel::clicked, this, &TForm1::Label1Click);
    Label4 = makeLabel(QStringLiteral("Pozostało czasu:"), Panel1, {80, 32}, 11);

    const QImage sack = picture("worek.png");
    Image3 = new TImage(Panel1, TImage::Fit::AutoSize);
    Image3->move(552, 8);
    Image3->setPicture(sack);
    Image3->hide();
    Image4 = new TImage(Panel1, TImage::Fit::AutoSize);
    Image4->move(592, 8);
    Image4->setPicture(sack);
    Image4->hide();

    ProgressBar1 = new TProgressBar(Panel1);
    ProgressBar1->setGeometry(80, 16, 297, 9);
    ProgressBar1->setRange(0, 120);
    ProgressBar1->setPosition(0);
    for (QWidget* control : Panel1->findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
}

void TForm1::buildMenus() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setFocusPolicy(Qt::NoFocus);
    const QStringList titles =
        withAccessKeys({QStringLiteral("Plik"), QStringLiteral("&Opcje"), QStringLiteral("Pomoc")});

    Plik1 = MainMenu1->addMenu(titles[0]);
    Start1 = Plik1->addAction(QStringLiteral("&Start"), this, &TForm1::Label1Click);
    Plik1->addSeparator();
    Zakocz1 = Plik1->addAction(QStringLiteral("&Zakończ"), this, &TForm1::Zakocz1Click);

    const QStringList options = withAccessKeys(
        {QStringLiteral("&Poziom"), QStringLiteral("&Wygląd"), QStringLiteral("Prędkość")});
    Opcje1 = MainMenu1->addMenu(titles[1]);
    Poziom1 = Opcje1->addAction(options[0], this, &TForm1::Poziom1Click);
    Wygld1 = Opcje1->addAction(options[1], this, &TForm1::Wygld1Click);
    Prdko1 = Opcje1->addAction(options[2], this, &TForm1::Prdko1Click);

    const QStringList help =
        withAccessKeys({QStringLiteral("Pomoc"), QStringLiteral("O programie")});
    Pomoc1 = MainMenu1->addMenu(titles[2]);
    Pomoc2 = Pomoc1->addAction(help[0], this, &TForm1::Pomoc2Click);
    Oprogramie1 = Pomoc1->addAction(help[1], this, &TForm1::Oprogramie1Click);

    const QStringList popup =
        withAccessKeys({QStringLiteral("Start"), QStringLiteral("Stopeń trudności"),
                        QStringLiteral("Pomoc"), QStringLiteral("Zakończ")});
    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(popup[0], this, &TForm1::Label1Click);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(popup[1], this, &TForm1::Poziom1Click);
    PopupMenu1->addAction(popup[2], this, &TForm1::Pomoc2Click);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(popup[3], this, &TForm1::Zakocz1Click);
}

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
    // and so does whatever a window manager does while a box is open.
    QWidget* form = programFormOf(window);
    if (!form || boxesOpen_ > 0)
        return;
    // Right after a box, a window manager may hand the focus to the main
    // window, even after the window the box stood over took it back: that is
    // the box's doing, not the player's, and the focus goes back again.
    if (form == this && focusReturnsTo_ && focusReturnsTo_->isVisible() &&
        !focusReturnDeadline_.hasExpired()) {
        focusReturnsTo_->activateWindow();
        return;
    }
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
            // Once the window is mapped at its designed size; the Show event
            // comes before it is.
            QMetaObject::invokeMethod(this, &TForm1::fillWorkArea, Qt::QueuedConnection);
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
            if (isVisible() && frameMargins_ != windowHandle()->frameMargins())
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
    frameMargins_ = windowHandle()->frameMargins();
    fitFrame(*this, screen()->availableGeometry());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == board_ && event->type() == QEvent::Resize) {
        Image1->setGeometry(board_->rect());
        PaintBox1->setGeometry(board_->rect());
    }
    return QMainWindow::eventFilter(watched, event);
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
            MediaPlayer1.FileName = KatalogGry + QStringLiteral("Buzka.wav");
            break;
        case 2:
            MediaPlayer1.FileName = KatalogGry + QStringLiteral("Star.wav");
            break;
        case 3:
            MediaPlayer1.FileName = KatalogGry + QStringLiteral("Oklaski.wav");
            break;
        default:
            break;  // the file name stays as it was
    }
    if (!MediaPlayer1.Open()) {
        setWindowTitle(brakDzwieku);
        return;
    }
    MediaPlayer1.Play();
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
    if (boxesOpen_ == 0 && owner->isVisible()) {
        lastActiveForm_ = owner;
        focusReturnsTo_ = owner;
        focusReturnDeadline_.setRemainingTime(focusSettlesMs);
        owner->activateWindow();
    }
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
