// The keyboard focus and the button: the first focusable element in keyboard order on
// activation, Tab and Shift+Tab wrapping, the arrow keys on a focused button moving the focus
// within its panel, a disabled button leaving the focus with the window, and OnClick from the
// mouse, Space and Enter, never while disabled.

#include "tst_app_support.h"

#include <QApplication>
#include <QScrollBar>
#include <QWindow>

namespace {

constexpr TFormDef kForm{.Name = "TestForm",
                         .Caption = "Test",
                         .ClientWidth = 400,
                         .ClientHeight = 200,
                         .Color = clWhite};

// The layouts the cases use.
enum class Layout {
    ControlBox,       // Panel1: ScrollBar1, Button1 (the main window's)
    ControlBoxOff,    // the same with Button1 disabled
    ButtonFirstByTab, // the same, but Button1 has TabOrder 0 and ScrollBar1 TabOrder 1
    FirstHidden,      // ScrollBar1 hidden
    Three,            // Panel1: ScrollBar1, Button1, Button2
    TwoPanels,        // Panel1: ScrollBar1, Button1; Panel2: Button2
    PanelAfterBar,    // ScrollBar1 in the window, then Panel1 with Button1
    PanelBeforeBar,   // Panel1 with Button1, then ScrollBar1 in the window
};

ElementDef panel(std::string_view name, int left)
{
    return {.Name = name, .Left = left, .Top = 0, .Width = 185, .Height = 121, .Color = clSkyBlue};
}

ElementDef bar(std::string_view parent, int tabOrder = -1, bool visible = true)
{
    return {.Name = "ScrollBar1",
            .Parent = parent,
            .Left = 33,
            .Top = 41,
            .Width = 121,
            .Height = 17,
            .Visible = visible,
            .TabOrder = tabOrder,
            .Min = 0,
            .Max = 3,
            .Position = 1};
}

ElementDef button(std::string_view name, std::string_view parent, int top, bool enabled = true,
                  int tabOrder = -1)
{
    return {.Name = name,
            .Parent = parent,
            .Left = 56,
            .Top = top,
            .Width = 75,
            .Height = 25,
            .Enabled = enabled,
            .Caption = "Detail",
            .TabOrder = tabOrder};
}

std::unique_ptr<TestForm> showLayout(Layout layout)
{
    using F = TestForm;
    const LayoutRow<F> barRow{&F::ScrollBar1, bar("Panel1"), &F::ScrollBar1Change};
    const LayoutRow<F> b1{&F::Button1, button("Button1", "Panel1", 80), &F::Button1Click};
    std::vector<LayoutRow<F>> rows;
    switch (layout) {
    case Layout::ControlBox:
        rows = {{&F::Panel1, panel("Panel1", 0)}, barRow, b1};
        break;
    case Layout::ControlBoxOff:
        rows = {{&F::Panel1, panel("Panel1", 0)},
                barRow,
                {&F::Button1, button("Button1", "Panel1", 80, false), &F::Button1Click}};
        break;
    case Layout::ButtonFirstByTab:
        rows = {{&F::Panel1, panel("Panel1", 0)},
                {&F::ScrollBar1, bar("Panel1", 1), &F::ScrollBar1Change},
                {&F::Button1, button("Button1", "Panel1", 80, true, 0), &F::Button1Click}};
        break;
    case Layout::FirstHidden:
        rows = {{&F::Panel1, panel("Panel1", 0)},
                {&F::ScrollBar1, bar("Panel1", -1, false), &F::ScrollBar1Change},
                b1};
        break;
    case Layout::Three:
        rows = {{&F::Panel1, panel("Panel1", 0)},
                barRow,
                b1,
                {&F::Button2, button("Button2", "Panel1", 5), &F::Button2Click}};
        break;
    case Layout::TwoPanels:
        rows = {{&F::Panel1, panel("Panel1", 0)},
                barRow,
                b1,
                {&F::Panel2, panel("Panel2", 200)},
                {&F::Button2, button("Button2", "Panel2", 80), &F::Button2Click}};
        break;
    case Layout::PanelAfterBar:
        rows = {{&F::ScrollBar1, bar({}), &F::ScrollBar1Change},
                {&F::Panel1, panel("Panel1", 200)},
                b1};
        break;
    case Layout::PanelBeforeBar:
        rows = {{&F::Panel1, panel("Panel1", 200)},
                b1,
                {&F::ScrollBar1, bar({}), &F::ScrollBar1Change}};
        break;
    }
    auto form = makeForm(rows, kForm);
    if (!showAndWait(*form))
        return nullptr;
    return form;
}

// The name of the element that holds the focus; "window" when the window itself holds it and
// "none" when nothing of the window does.
QString focusHolder(const TestForm &form)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("none");
    if (focus == widgetOf(&form))
        return QStringLiteral("window");
    for (const auto &component : form.components()) {
        auto *control = dynamic_cast<TWinControl *>(component.get());
        if (control && widgetOf(control) == focus)
            return qstr(control->Name());
    }
    return QStringLiteral("another widget: ") +
           QString::fromLatin1(focus->metaObject()->className());
}

QWindow *windowOf(const TestForm &form)
{
    return widgetOf(&form)->windowHandle();
}

// A key as the desktop sends it: Shift+Tab arrives as Backtab.
void press(const TestForm &form, int key)
{
    if (key == Qt::Key_Backtab)
        QTest::keyClick(windowOf(form), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(windowOf(form), Qt::Key(key));
}

} // namespace

Q_DECLARE_METATYPE(Layout)

class TestAppInput : public QObject
{
    Q_OBJECT

private slots:
    void firstFocusOnActivation_data();
    void firstFocusOnActivation();
    void reactivatedWithoutAFocusedElement();
    void tabOrder_data();
    void tabOrder();
    void arrowKeysOnTheFocusedButton_data();
    void arrowKeysOnTheFocusedButton();
    void disabledButtonLeavesTheFocusWithTheWindow_data();
    void disabledButtonLeavesTheFocusWithTheWindow();
    void buttonClick_data();
    void buttonClick();
    void disabledButtonDrawsItsCaptionGreyed();
};

void TestAppInput::firstFocusOnActivation_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("first");

    // Which element is first is the core's (tst_core_input, tst_core_operations); here the
    // native activation of a window shown reaches it and the native focus follows.
    QTest::newRow("the control box: the scroll bar") << Layout::ControlBox << "ScrollBar1";
}

void TestAppInput::firstFocusOnActivation()
{
    QFETCH(Layout, layout);
    QFETCH(QString, first);
    const auto form = showLayout(layout);
    QVERIFY(form);
    QCOMPARE(focusHolder(*form), first);
}

void TestAppInput::reactivatedWithoutAFocusedElement()
{
    const auto form = showLayout(Layout::Three);
    QVERIFY(form);
    press(*form, Qt::Key_Tab);
    QCOMPARE(focusHolder(*form), QStringLiteral("Button1"));
    form->Button1->SetEnabled(false);
    QCOMPARE(focusHolder(*form), QStringLiteral("window"));

    // Another window comes and goes; activated again, the window gives the focus to its first
    // element.
    const auto other = showLayout(Layout::ControlBox);
    QVERIFY(other);
    QCOMPARE(focusHolder(*other), QStringLiteral("ScrollBar1"));
    widgetOf(form)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(form)));
    QCOMPARE(focusHolder(*form), QStringLiteral("ScrollBar1"));

    // A window whose element holds the focus keeps it across activations.
    press(*form, Qt::Key_Backtab);
    QCOMPARE(focusHolder(*form), QStringLiteral("Button2"));
    widgetOf(other)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(other)));
    widgetOf(form)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(widgetOf(form)));
    QCOMPARE(focusHolder(*form), QStringLiteral("Button2"));
}

void TestAppInput::tabOrder_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("holders"); // after each key

    QTest::newRow("Tab: to the button, then wrapping to the scroll bar")
        << Layout::ControlBox << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}
        << QStringList{"Button1", "ScrollBar1", "Button1"};
    QTest::newRow("Shift+Tab: wrapping backwards")
        << Layout::ControlBox << QList<int>{Qt::Key_Backtab, Qt::Key_Backtab}
        << QStringList{"Button1", "ScrollBar1"};
    QTest::newRow("disabled button: Tab and Shift+Tab stay on the scroll bar")
        << Layout::ControlBoxOff << QList<int>{Qt::Key_Tab, Qt::Key_Backtab}
        << QStringList{"ScrollBar1", "ScrollBar1"};
    QTest::newRow("three: Tab in TabOrder, across the panel's children")
        << Layout::Three << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab}
        << QStringList{"Button1", "Button2", "ScrollBar1", "Button2"};
    QTest::newRow("two panels: Tab goes on into the next panel")
        << Layout::TwoPanels << QList<int>{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab}
        << QStringList{"Button1", "Button2", "ScrollBar1"};
    QTest::newRow("TabOrder decides, not creation order")
        << Layout::ButtonFirstByTab << QList<int>{Qt::Key_Tab, Qt::Key_Tab}
        << QStringList{"ScrollBar1", "Button1"};
    // Qt's own chain, fed with the window's Tab order, from the first element activation gave.
    QTest::newRow("a hidden element is passed over: Tab stays on the one left")
        << Layout::FirstHidden << QList<int>{Qt::Key_Tab, Qt::Key_Backtab}
        << QStringList{"Button1", "Button1"};
    QTest::newRow("depth first: a panel's button, then a later scroll bar")
        << Layout::PanelBeforeBar << QList<int>{Qt::Key_Tab, Qt::Key_Tab}
        << QStringList{"ScrollBar1", "Button1"};
    QTest::newRow("depth first: an earlier scroll bar, then a panel's button")
        << Layout::PanelAfterBar << QList<int>{Qt::Key_Tab, Qt::Key_Tab}
        << QStringList{"Button1", "ScrollBar1"};
}

void TestAppInput::tabOrder()
{
    QFETCH(Layout, layout);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, holders);
    const auto form = showLayout(layout);
    QVERIFY(form);
    const int position = form->ScrollBar1->Position();
    QStringList seen;
    for (const int key : keys) {
        press(*form, key);
        seen << focusHolder(*form);
    }
    QCOMPARE(seen, holders);
    QCOMPARE(form->ScrollBar1->Position(), position);
    QCOMPARE(form->changes, QList<int>());
    QCOMPARE(form->button1Clicks, 0);
}

void TestAppInput::arrowKeysOnTheFocusedButton_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("tabs"); // Tabs from the first element to the button
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("holder");

    // Where each arrow takes the focus is the core's (tst_core_input); here each of Qt's four
    // arrow keys on the native button reaches the core as its own key, forward or back.
    QTest::newRow("three, Right from Button1")
        << Layout::Three << 1 << int(Qt::Key_Right) << "Button2";
    QTest::newRow("three, Down from Button1")
        << Layout::Three << 1 << int(Qt::Key_Down) << "Button2";
    QTest::newRow("three, Left from Button1")
        << Layout::Three << 1 << int(Qt::Key_Left) << "ScrollBar1";
    QTest::newRow("three, Up from Button1")
        << Layout::Three << 1 << int(Qt::Key_Up) << "ScrollBar1";
}

void TestAppInput::arrowKeysOnTheFocusedButton()
{
    QFETCH(Layout, layout);
    QFETCH(int, tabs);
    QFETCH(int, key);
    QFETCH(QString, holder);
    const auto form = showLayout(layout);
    QVERIFY(form);
    for (int i = 0; i < tabs; ++i)
        press(*form, Qt::Key_Tab);
    QVERIFY(focusHolder(*form).startsWith(QLatin1String("Button")));

    press(*form, key);
    QCOMPARE(focusHolder(*form), holder);
    // The arrow moved the focus only: the scroll bar stays at 1 and nothing was clicked.
    QCOMPARE(form->ScrollBar1->Position(), 1);
    QCOMPARE(static_cast<QScrollBar *>(widgetOf(form->ScrollBar1))->value(), 1);
    QCOMPARE(form->changes, QList<int>());
    QCOMPARE(form->button1Clicks + form->button2Clicks, 0);
}

void TestAppInput::disabledButtonLeavesTheFocusWithTheWindow_data()
{
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<int>("key"); // pressed once no element holds the focus
    QTest::addColumn<QString>("holder");

    QTest::newRow("arrow keys then do nothing")
        << Layout::ControlBox << int(Qt::Key_Right) << "window";
    QTest::newRow("Tab gives the first") << Layout::Three << int(Qt::Key_Tab) << "ScrollBar1";
    QTest::newRow("Shift+Tab gives the last") << Layout::Three << int(Qt::Key_Backtab) << "Button2";
}

void TestAppInput::disabledButtonLeavesTheFocusWithTheWindow()
{
    QFETCH(Layout, layout);
    QFETCH(int, key);
    QFETCH(QString, holder);
    const auto form = showLayout(layout);
    QVERIFY(form);
    press(*form, Qt::Key_Tab);
    QCOMPARE(focusHolder(*form), QStringLiteral("Button1"));

    form->Button1->SetEnabled(false);
    QCOMPARE(focusHolder(*form), QStringLiteral("window"));
    QVERIFY(!widgetOf(form->Button1)->isEnabled());

    press(*form, key);
    QCOMPARE(focusHolder(*form), holder);
    QCOMPARE(form->ScrollBar1->Position(), 1);
    QCOMPARE(form->changes, QList<int>());
}

void TestAppInput::buttonClick_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("clicks");

    for (const bool enabled : {true, false}) {
        const char *state = enabled ? "enabled" : "disabled";
        const int one = enabled ? 1 : 0;
        QTest::addRow("%s, mouse click", state) << enabled << "mouse" << one;
        QTest::addRow("%s, Space", state) << enabled << "space" << one;
        QTest::addRow("%s, Enter", state) << enabled << "enter" << one;
        QTest::addRow("%s, Return", state) << enabled << "return" << one;
        QTest::addRow("%s, pressed on it, released elsewhere", state)
            << enabled << "press-away" << 0;
    }
}

void TestAppInput::buttonClick()
{
    QFETCH(bool, enabled);
    QFETCH(QString, how);
    QFETCH(int, clicks);
    const auto form = showLayout(enabled ? Layout::ControlBox : Layout::ControlBoxOff);
    QVERIFY(form);
    QWidget *widget = widgetOf(form->Button1);
    const QPoint centre = widget->mapTo(widget->window(), widget->rect().center());
    QWindow *window = windowOf(*form);

    if (how == QLatin1String("mouse")) {
        QTest::mouseClick(window, Qt::LeftButton, {}, centre);
    } else if (how == QLatin1String("press-away")) {
        QTest::mousePress(window, Qt::LeftButton, {}, centre);
        QTest::mouseMove(window, centre + QPoint(0, 60));
        QTest::mouseRelease(window, Qt::LeftButton, {}, centre + QPoint(0, 60));
    } else {
        // The keys reach the button only while it holds the focus; a disabled one cannot.
        press(*form, Qt::Key_Tab);
        QCOMPARE(focusHolder(*form),
                 enabled ? QStringLiteral("Button1") : QStringLiteral("ScrollBar1"));
        const int key = how == QLatin1String("space")   ? Qt::Key_Space
                        : how == QLatin1String("enter") ? Qt::Key_Enter
                                                        : Qt::Key_Return;
        press(*form, key);
    }
    QCOMPARE(form->button1Clicks, clicks);
    QCOMPARE(form->ScrollBar1->Position(), 1);
}

void TestAppInput::disabledButtonDrawsItsCaptionGreyed()
{
    // The caption's darkest pixel: black-ish while enabled, a light grey once disabled.
    const auto darkest = [](const TButton &button) {
        const QImage image =
            widgetOf(&button)->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int least = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        }
        return least;
    };
    const auto form = showLayout(Layout::ControlBox);
    QVERIFY(form);
    // Away from the focus, so that no focus mark is drawn.
    QCOMPARE(focusHolder(*form), QStringLiteral("ScrollBar1"));
    const int enabled = darkest(*form->Button1);
    form->Button1->SetEnabled(false);
    const int disabled = darkest(*form->Button1);
    QVERIFY2(enabled < 64, qPrintable(QString::number(enabled)));
    QVERIFY2(disabled > 96, qPrintable(QString::number(disabled)));
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppInput>(argc, argv);
}

#include "tst_app_input.moc"
