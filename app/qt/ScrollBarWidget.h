#pragma once

#include <QScrollBar>

class TScrollBar;

// The Qt scroll bar behind a TScrollBar. The mouse works as on any scroll bar (arrows, track,
// thumb, with repeat); the keys follow the program's own table, and the wheel does nothing.
class ScrollBarWidget : public QScrollBar
{
    Q_OBJECT

public:
    ScrollBarWidget(TScrollBar *owner, QWidget *parent);

    TScrollBar *owner() const { return m_owner; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TScrollBar *m_owner;
};
