#pragma once

#include <QAccessibleWidget>

#include <QtGlobal>

class ScrollBarWidget;

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using ScrollBarAttributes = QAccessibleAttributesInterface;
#else
struct ScrollBarAttributes // Qt 6.4 has no object attributes to set
{
};
#endif

// What a screen reader learns of a scroll bar: its name, its position read out in the words
// its layout gives ("2 V") as its value text and as its description, and its range. Setting the
// value goes through the scroll bar's own actions, so its change handler runs as for any other
// move. From Qt 6.8 on, the value text is also the object attribute "valuetext" (the name that
// browsers give ARIA's aria-valuetext on AT-SPI), which Orca reads out for the value at every
// move.
class ScrollBarAccessible : public QAccessibleWidget,
                            public QAccessibleValueInterface,
                            public ScrollBarAttributes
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

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override;
    QVariant attributeValue(QAccessible::Attribute key) const override;
#endif

    // The value text travels as the description too, for the screen readers that read no value
    // text of their own: it changes with every move, and they are told so after the value.
    static void valueTextChanged(ScrollBarWidget *widget);

    // The factory the application object installs.
    static QAccessibleInterface *create(const QString &className, QObject *object);

private:
    ScrollBarWidget *bar() const;
};
