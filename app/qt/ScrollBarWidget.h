#pragma once

#include <QScrollBar>
#include <QString>

class TScrollBar;

// The Qt scroll bar behind a TScrollBar. The mouse works as on any scroll bar (arrows, track,
// thumb, with repeat); the keys go to the scene, and the wheel does nothing.
class ScrollBarWidget : public QScrollBar
{
    Q_OBJECT

public:
    ScrollBarWidget(TScrollBar *owner, QWidget *parent);

    TScrollBar *owner() const { return m_owner; }
    // What a screen reader reads for the position, as the scene last gave it.
    const QString &valueText() const { return m_valueText; }
    void setValueText(const QString &text) { m_valueText = text; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TScrollBar *m_owner;
    QString m_valueText;
};
