#pragma once

#include <QWidget>

class TWinControl;

// The Qt surface of a window's client area or of a panel: it has the scene paint its owner's
// background and drawn children for exactly the area Qt asks for.
class ClientSurface : public QWidget
{
    Q_OBJECT

public:
    ClientSurface(TWinControl *owner, QWidget *parent);

    TWinControl *owner() const { return m_owner; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TWinControl *m_owner;
};
