#pragma once

#include <QPushButton>

class TButton;

// The Qt push button behind a TButton: its clicks (the mouse, Space) go to the scene, and so
// do the other keys, which the scene gives their meaning.
class ButtonWidget : public QPushButton
{
    Q_OBJECT

public:
    ButtonWidget(TButton *owner, QWidget *parent);

    TButton *owner() const { return m_owner; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    TButton *m_owner;
};
