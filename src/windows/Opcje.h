#pragma once

#include "platform/controls/Form.h"

class QCheckBox;
class QFrame;
class QLabel;
class QTabWidget;
class TBitBtn;
class TImage;
class TRadioGroup;
class TShape;

// The options dialog: difficulty, the vehicle's shape and its speed. Its
// controls are the settings themselves; every choice acts at once.
class TOpcjeForm : public TForm {
    Q_OBJECT
public:
    explicit TOpcjeForm(QWidget* owner);

    QFrame* Bevel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // "Poziom trudności"
    QWidget* TabSheet1 = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    QLabel* Label2 = nullptr;
    TImage* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    // "Wygląd"
    QWidget* TabSheet2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    TShape* Shape2 = nullptr;
    // "Prędkość"
    QWidget* TabSheet3 = nullptr;
    TRadioGroup* RadioGroup3 = nullptr;
    TShape* Shape3 = nullptr;
    TShape* Shape4 = nullptr;
    TBitBtn* BitBtn1 = nullptr;

    // Handlers
    void RadioGroup1Click();
    void CheckBox1Click();
    void RadioGroup3Click();
    void BitBtn1Click();

protected:
    void buildControls() override;

private:
    void buildDifficultyPage();
    void buildLookPage();
    void buildSpeedPage();
};

extern TOpcjeForm* OpcjeForm;
