#pragma once

#include <QPushButton>

class TButton;

// The Qt push button behind a TButton: Enter clicks it like Space, and the arrow keys move the
// focus to the neighbouring control of its panel.
class ButtonWidget : public QPushButton
{
    Q_OBJECT

public:
    ButtonWidget(TButton *owner, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TButton *m_owner;
};
