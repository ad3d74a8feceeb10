#pragma once

#include <QPushButton>

class TButton;

// The Qt push button behind a TButton: a click, Space and Enter click it, and the arrow keys
// move the focus to the neighbouring control of its panel, as the scene says.
class ButtonWidget : public QPushButton
{
    Q_OBJECT

public:
    ButtonWidget(TButton *owner, QWidget *parent);

    TButton *owner() const { return m_owner; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TButton *m_owner;
};
