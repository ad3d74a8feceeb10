/*
 * Answers a screen reader's questions about a scroll bar: the numbers come from its TScrollBar,
 * the words from the value text kept in the widget. create() makes the object for a widget, and
 * interface_cast() then tells Qt which further interfaces it offers. A value set by the reader
 * goes to the scene, not to the Qt widget.
 */
#include "ScrollBarAccessible.h"

#include "ScrollBarWidget.h"
#include "TScrollBar.h"

ScrollBarAccessible::ScrollBarAccessible(ScrollBarWidget *widget)
    : QAccessibleWidget(widget, QAccessible::ScrollBar)
{
}

void ScrollBarAccessible::valueTextChanged(ScrollBarWidget *widget)
{
    QAccessibleEvent event(widget, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

ScrollBarWidget *ScrollBarAccessible::bar() const
{
    return static_cast<ScrollBarWidget *>(widget());
}

void *ScrollBarAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each base class has its own place within the object, so the cast must come before the
    // pointer turns into void *.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (type == QAccessible::AttributesInterface)
        return static_cast<QAccessibleAttributesInterface *>(this);
#endif
    return QAccessibleWidget::interface_cast(type);
}

QString ScrollBarAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Value || type == QAccessible::Description)
        return bar()->valueText();
    return QAccessibleWidget::text(type);
}

QVariant ScrollBarAccessible::currentValue() const
{
    // Read from the scene, which decides the position, rather than from the Qt value.
    return bar()->owner()->Position();
}

void ScrollBarAccessible::setCurrentValue(const QVariant &value)
{
    bar()->owner()->scroll(TScrollCode::scPosition, value.toInt());
}

QVariant ScrollBarAccessible::maximumValue() const
{
    return bar()->owner()->Max();
}

QVariant ScrollBarAccessible::minimumValue() const
{
    return bar()->owner()->Min();
}

QVariant ScrollBarAccessible::minimumStepSize() const
{
    return bar()->owner()->SmallChange();
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
QList<QAccessible::Attribute> ScrollBarAccessible::attributeKeys() const
{
    return {QAccessible::Attribute::Custom};
}

QVariant ScrollBarAccessible::attributeValue(QAccessible::Attribute key) const
{
    if (key != QAccessible::Attribute::Custom)
        return QVariant();
    // The custom attribute carries a table of names and texts, here with a single entry.
    return QVariant::fromValue(
        QHash<QString, QString>{{QStringLiteral("valuetext"), bar()->valueText()}});
}
#endif

QAccessibleInterface *ScrollBarAccessible::create(const QString &className, QObject *object)
{
    // Null for other classes lets Qt go on to its other factories.
    if (className == QLatin1String("ScrollBarWidget") && object && object->isWidgetType())
        return new ScrollBarAccessible(static_cast<ScrollBarWidget *>(object));
    return nullptr;
}
