#pragma once

#include "TObject.h"
#include "TWinControl.h"

#include <functional>

class ButtonWidget;
class QWidget;

// The desktop's push button. OnClick comes from a mouse click, or Space or Enter while it
// holds the keyboard focus; never while it is disabled.
class TButton : public TWinControl
{
public:
    explicit TButton(QWidget *parentWidget);

    QWidget *widget() const override;
    bool canTakeFocus() const override;

    QString Caption() const;
    void setCaption(const QString &caption);
    // A disabled button that holds the focus leaves it with its window.
    void SetEnabled(bool enabled) override;

    std::function<void(TObject *)> OnClick;
    void click(); // raises OnClick as a click would

private:
    ButtonWidget *m_widget; // owned by its Qt parent
};
