#pragma once

#include "platform/controls/Form.h"

class Desktop;
class QPushButton;
class TBitBtn;
class TImage;
class TPanel;

// The advert window, shown modally from the About box: a picture with two
// more links and an OK button on top of it.
class TFormReklama : public TForm {
    Q_OBJECT
public:
    TFormReklama(QWidget* owner, Desktop& desktop);

    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Handlers
    void BitBtn1Click();
    void Button1Click();
    void Button2Click();

protected:
    bool event(QEvent* event) override;

private:
    void buildPanel();

    Desktop& desktop_;
};

extern TFormReklama* FormReklama;
