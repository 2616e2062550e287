#pragma once

#include "platform/controls/Form.h"

class QFrame;
class QPlainTextEdit;
class QPushButton;

// The description of the game: its rules as fixed text.
class TOpisForm : public TForm {
    Q_OBJECT
public:
    explicit TOpisForm(QWidget* owner);

    QFrame* Bevel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* OKBtn = nullptr;

    // Handlers
    void OKBtnClick();

protected:
    void buildControls() override;
    void showEvent(QShowEvent* event) override;
};

extern TOpisForm* OpisForm;
