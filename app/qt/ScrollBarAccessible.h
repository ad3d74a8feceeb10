#pragma once

#include <QAccessibleWidget>

class ScrollBarWidget;

// What a screen reader learns of a scroll bar: its name, its position read out in the words
// its layout gives ("2 V"), and its range. Setting the value goes through the scroll bar's own
// actions, so its change handler runs as for any other move.
class ScrollBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ScrollBarAccessible(ScrollBarWidget *widget);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // The factory the application object installs.
    static QAccessibleInterface *create(const QString &className, QObject *object);

private:
    ScrollBarWidget *bar() const;
};
