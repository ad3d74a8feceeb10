#pragma once

#include <QScrollArea>

class TForm;

// The top-level Qt window of a TForm: a scroll area around the client area, so that a window
// smaller than its scene scrolls it. Its activation, focus and close box go to the scene; Tab
// and Shift+Tab are Qt's own, along the form's Tab order.
class FormWindow : public QScrollArea
{
    Q_OBJECT

public:
    explicit FormWindow(TForm *form);

    TForm *form() const { return m_form; }
    // Gives Qt's Tab chain the form's Tab order; Qt skips what cannot take the focus.
    void applyTabOrder();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    TForm *m_form;
};
