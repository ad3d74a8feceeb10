#pragma once

#include <QAccessibleWidget>
#include <QList>

class FormWindow;

// What a screen reader learns of a window of the program: the main window is a frame and every
// other window, shown over it, a dialog; each is named by its caption and carries the
// description its form gives. Its elements are those of its client area, and a scroll bar of
// the window only while it is shown.
class FormWindowAccessible : public QAccessibleWidget
{
public:
    explicit FormWindowAccessible(FormWindow *window);

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    // The factory the application object installs.
    static QAccessibleInterface *create(const QString &className, QObject *object);

private:
    QList<QWidget *> shownChildren() const;
};
