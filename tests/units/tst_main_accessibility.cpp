// What a screen reader learns of the program through Qt's accessibility interfaces: the
// voltage scroll bar by name and value, the button with its state, the windows by their
// captions, and a description of the scene that follows the voltage step.

#include "tst_main_support.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QtTest>

namespace {

// Looks up Qt's accessibility interface for an object. A missing interface ends the whole test
// program through qFatal instead of failing one check, so callers can use the result without a
// null test. Qt keeps ownership of the interface, so callers must not delete it.
QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface");
    return iface;
}

// Indexed by voltage step, 0 to 3, so the order of the entries matters. The literals hold
// non-ASCII text and are read back with QString::fromUtf8.
const char *const kDescriptions[] = {
    "Přechod PN bez vnějšího napětí. Fermiho hladina je v obou oblastech stejně vysoko a proud "
    "neteče.",
    "Závěrné napětí 1 V. Pásy v oblasti P se zvedly nad pásy v oblasti N, přechodem teče jen "
    "malý proud.",
    "Závěrné napětí 2 V. Pásy se ohýbají strměji, proud je stále malý.",
    "Závěrné napětí 3 V. Nastal Zenerův průraz: elektrony tunelují z valenčního pásu oblasti P "
    "do vodivostního pásu oblasti N, vznikají páry elektron–díra a obvodem teče proud.",
};

} // namespace

class TestMainAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and before each data row, so every script below
    // counts its moves from the starting state and no test depends on the one before.
    void init() { returnToStart(); }
    void windowsAreNamedByTheirCaptions();
    void eachStepIsAnnounced_data();
    void eachStepIsAnnounced();
    void skippedStepsAnnounceWhereTheyLand();
    void settingTheValueMovesTheScrollBarAsTheUserWould();
    void aTickChangesNoDescription();
};

void TestMainAccessibility::windowsAreNamedByTheirCaptions()
{
    QCOMPARE(accessible(widgetOf(Form1))->role(), QAccessible::Window);
    QCOMPARE(accessible(widgetOf(Form1))->text(QAccessible::Name), QStringLiteral("Zenerův jev"));
    QCOMPARE(accessible(widgetOf(Form2))->role(), QAccessible::Dialog);
    QCOMPARE(accessible(widgetOf(Form2))->text(QAccessible::Name), QStringLiteral("Detail"));
    QCOMPARE(accessible(widgetOf(Form2))->text(QAccessible::Description),
             QStringLiteral("Detail přechodu při napětí 3 V: elektron tuneluje zakázaným pásem z "
                            "valenčního pásu do vodivostního pásu, díra odchází do oblasti P."));
}

void TestMainAccessibility::eachStepIsAnnounced_data()
{
    // The script is played from the start, step is the scroll bar position it must end on, and
    // step also picks the expected description.
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("step");
    QTest::addColumn<bool>("buttonEnabled");
    QTest::newRow("0 V at start") << "" << 0 << false;
    QTest::newRow("1 V") << ">" << 1 << false;
    QTest::newRow("2 V") << "> >" << 2 << false;
    QTest::newRow("3 V") << "> > >" << 3 << true;
    // End goes to 3, then three Lefts go through 2 and 1 to 0, so the button has to be disabled
    // again after having been enabled.
    QTest::newRow("back to 0 V one step at a time") << "End Left Left Left" << 0 << false;
}

void TestMainAccessibility::eachStepIsAnnounced()
{
    QFETCH(QString, script);
    QFETCH(int, step);
    QFETCH(bool, buttonEnabled);
    QVERIFY(play(script));
    // Checked before anything else because step is the basis of all later comparisons; a mismatch
    // leaves the test here.
    QCOMPARE(Form1->ScrollBar1->Position(), step);

    QAccessibleInterface *bar = accessible(widgetOf(Form1->ScrollBar1));
    QCOMPARE(bar->role(), QAccessible::ScrollBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Napětí"));
    QCOMPARE(bar->text(QAccessible::Value), QStringLiteral("%1 V").arg(step));
    QCOMPARE(bar->text(QAccessible::Description), QStringLiteral("%1 V").arg(step));
    QAccessibleValueInterface *value = bar->valueInterface();
    // valueInterface() returns null for an object that has no value, and QVERIFY returns from the
    // test before the pointer is used.
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), step);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), 3);

    QAccessibleInterface *button = accessible(widgetOf(Form1->Button1));
    QCOMPARE(button->role(), QAccessible::Button);
    QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Detail"));
    // The disabled flag is a bit field, so it is converted to bool to give QCOMPARE two operands
    // of the same type. Only the 3 V row expects it to be clear.
    QCOMPARE(bool(button->state().disabled), !buttonEnabled);

    QCOMPARE(accessible(widgetOf(Form1))->text(QAccessible::Description),
             QString::fromUtf8(kDescriptions[step]));
}

void TestMainAccessibility::skippedStepsAnnounceWhereTheyLand()
{
    // End from 0 V skips two steps: the signs stay hidden, but the description is the 3 V one.
    QVERIFY(play("End"));
    // The position went from 0 to 3 in one move, so the text must come from the step reached and
    // not from passing through 1 and 2.
    QCOMPARE(accessible(widgetOf(Form1))->text(QAccessible::Description),
             QString::fromUtf8(kDescriptions[3]));
    QVERIFY(play("Home"));
    QCOMPARE(accessible(widgetOf(Form1))->text(QAccessible::Description),
             QString::fromUtf8(kDescriptions[0]));
}

void TestMainAccessibility::settingTheValueMovesTheScrollBarAsTheUserWould()
{
    // A screen reader's "set value" is one more way to move the thumb: the scene follows.
    accessible(widgetOf(Form1->ScrollBar1))->valueInterface()->setCurrentValue(2);
    // No key is played here: position, label, picture and description must all follow from the
    // single setCurrentValue call, which goes from 0 straight to 2.
    QCOMPARE(Form1->ScrollBar1->Position(), 2);
    QCOMPARE(qstr(Form1->Label1->Caption()), QStringLiteral("Napětí: 2V"));
    QVERIFY(Form1->Image3->Visible());
    QCOMPARE(accessible(widgetOf(Form1))->text(QAccessible::Description),
             QString::fromUtf8(kDescriptions[2]));
}

void TestMainAccessibility::aTickChangesNoDescription()
{
    QVERIFY(play("End"));
    // Read at 3 V, where the animation timer runs, and compared with itself after twenty ticks, so
    // the check is about the text staying the same and not about its wording.
    const QString before = accessible(widgetOf(Form1))->text(QAccessible::Description);
    QVERIFY(play("tick:20"));
    QCOMPARE(accessible(widgetOf(Form1))->text(QAccessible::Description), before);
}

int main(int argc, char **argv)
{
    return runMainTest<TestMainAccessibility>(argc, argv);
}

#include "tst_main_accessibility.moc"
