#pragma once

#include "platform/controls/Form.h"

class Desktop;
class QLabel;
class TBitBtn;
class TImage;
class TLabel;
class TPanel;

// The "O programie" box. Its OK button only swaps places with "Reklama";
// "Reklama" shows the advert and then closes the box.
class TAboutBox : public TForm {
    Q_OBJECT
public:
    TAboutBox(QWidget* owner, Desktop& desktop);

    TPanel* Panel1 = nullptr;
    TImage* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Comments = nullptr;
    QLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;

    // Handlers
    void BitBtn1Click();
    void BitBtn2Click();
    void Label5Click();
    void Label6Click();

protected:
    void buildControls() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildPanel();
    void buildButtons();

    Desktop& desktop_;
    bool closingItself_ = false;  // after the advert: the only close it takes
};

extern TAboutBox* AboutBox;
