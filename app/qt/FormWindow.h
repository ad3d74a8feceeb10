#pragma once

#include <QScrollArea>

class TForm;

// The top-level Qt window of a TForm: a scroll area around the client area, so that a window
// smaller than its scene scrolls it; the first focus and Tab and Shift+Tab follow the form's own
// focus order.
class FormWindow : public QScrollArea
{
    Q_OBJECT

public:
    explicit FormWindow(TForm *form);

    TForm *form() const { return m_form; }

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    TForm *m_form;
};
