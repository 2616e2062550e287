#pragma once

#include "platform/controls/MediaPlayer.h"
#include "platform/controls/VirtualKeys.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/files/BitmapFile.h"

#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class RandomDraw;
class TAnimatedImage;
class TImage;
class TLabel;
class TPaintBox;
class TProgressBar;
struct Services;

// The game state, program-wide; the options dialog writes Wymagane and Krok.
extern int PozX;            // left edge of the vehicle
extern int PozY;            // top edge of the vehicle
extern quint16 Promien;     // half the vehicle's side
extern int Krok;            // pixels moved per key press
extern int Szerokosc;       // board width used for the bounds and random places
extern int Wysokosc;        // board height, likewise
extern int Zebrane;         // stars collected in the current round
extern int Wymagane;        // stars required to win
extern QString KatalogGry;  // the executable's folder, with a trailing separator

extern const QString brakDzwieku;  // the caption when a sound cue fails

// The main window: the board, the bottom panel with the clock and the score,
// the menus, and the rules of the game.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(const Services& services);

    // Board
    TImage* ImageNoc = nullptr;
    TImage* Image1 = nullptr;
    TAnimatedImage* AnimatedImage1 = nullptr;
    TAnimatedImage* AnimatedImageGold = nullptr;
    TPaintBox* PaintBox1 = nullptr;
    // Bottom panel
    QFrame* Panel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QFrame* Bevel1 = nullptr;
    TLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TMediaPlayer MediaPlayer1;
    // Menus
    QMenu* Plik1 = nullptr;
    QAction* Start1 = nullptr;
    QAction* Zakocz1 = nullptr;
    QMenu* Opcje1 = nullptr;
    QAction* Poziom1 = nullptr;
    QAction* Wygld1 = nullptr;
    QAction* Prdko1 = nullptr;
    QMenu* Pomoc1 = nullptr;
    QAction* Pomoc2 = nullptr;
    QAction* Oprogramie1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // Timers
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

    // Handlers
    void FormCreate();
    void FormActivate();
    void FormKeyDown(quint16 key);
    void Label1Click();
    void Timer1Timer();
    void Timer2Timer();
    void Zakocz1Click();
    void Poziom1Click();
    void Wygld1Click();
    void Prdko1Click();
    void Pomoc2Click();
    void Oprogramie1Click();

    // Routines of the rules
    void UstawTlo();
    void RysujPojazd(int x, int y, quint16 r);
    void ZmazPojazd(int x, int y, quint16 r);
    void Graj(int rodzaj);
    void KoniecRundy(bool wygrana, bool pelna);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildBoard(QWidget* board);
    void buildPanel();
    void buildMenus();
    void fillWorkArea();
    void focusWindowChanged(QWindow* window);
    QWidget* programFormOf(const QWindow* window) const;
    void drawVehicle(int x, int y, quint16 r, const QColor& fill);
    const QImage& vehiclePicture(quint16 r, const QColor& fill, bool square);
    bool vehicleOn(const QWidget* picture) const;
    void sayNoSound();
    void starTest();
    void showBox(const QString& text, const QString& caption, MessageBoxes::Icon icon);

    RandomDraw& random_;
    MessageBoxes& boxes_;
    BitmapFile clouds_;
    QHash<quint64, QImage> vehiclePictures_;  // by shape, size and colour
    QWidget* board_ = nullptr;
    QPointer<QWidget> lastActiveForm_;
    QMargins frameMargins_;
    bool followsWorkArea_ = false;
    bool fillWhenExposed_ = false;  // shown, and not yet exposed since
    bool soundPrepared_ = false;    // the output told of the first paint
    int boxesOpen_ = 0;             // end-of-round boxes open, one over the other
};

extern TForm1* Form1;
