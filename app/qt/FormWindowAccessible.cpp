/*
 * Tells assistive technology what a program window is and which elements it holds. Count, lookup
 * by index and reverse lookup all go through one freshly built list of the shown child widgets, so
 * the three agree as long as no child is shown or hidden between the calls.
 */
#include "FormWindowAccessible.h"

#include "FormWindow.h"
#include "TApplication.h"

FormWindowAccessible::FormWindowAccessible(FormWindow *window)
    : QAccessibleWidget(window, QAccessible::Window)
{
}

// Without an application object the window counts as a dialog.
QAccessible::Role FormWindowAccessible::role() const
{
    const TForm *form = static_cast<FormWindow *>(widget())->form();
    if (Application && Application->MainForm() == form)
        return QAccessible::Window;
    return QAccessible::Dialog;
}

QList<QWidget *> FormWindowAccessible::shownChildren() const
{
    // The client area's viewport, and the scroll bars' frames that the window has not hidden
    // because the scene fits.
    QList<QWidget *> shown;
    for (QObject *object : widget()->children()) {
        QWidget *child = qobject_cast<QWidget *>(object);
        // isHidden() is true only for an explicitly hidden child, so the children still count
        // while the window itself is not yet on screen.
        if (child && !child->isWindow() && !child->isHidden())
            shown.append(child);
    }
    return shown;
}

int FormWindowAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *FormWindowAccessible::child(int index) const
{
    const QList<QWidget *> shown = shownChildren();
    if (index < 0 || index >= shown.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(shown.at(index));
}

int FormWindowAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // The cast below needs a real widget; a hidden or foreign one also gives -1, from indexOf.
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return int(shownChildren().indexOf(static_cast<QWidget *>(child->object())));
}

QAccessibleInterface *FormWindowAccessible::create(const QString &className, QObject *object)
{
    if (className == QLatin1String("FormWindow") && object && object->isWidgetType())
        return new FormWindowAccessible(static_cast<FormWindow *>(object));
    return nullptr;
}
