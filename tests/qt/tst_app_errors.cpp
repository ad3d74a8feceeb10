// An error raised inside a handler stops that handler, is reported in a message box titled with
// the application title, and the event loop goes on to the next event.

#include "Invoker.h"
#include "tst_app_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

namespace {

// The title made from this test program's file name, "tst_app_errors": everything after the
// first character lower-cased, the first kept.
const QString kTitle = QStringLiteral("tst_app_errors");
// The letter ů lies outside ASCII, so the text comes back equal only if it survives the way
// through std::string and the reporter unharmed.
const QString kMessage = QStringLiteral("Chyba v obsluze: ů");

// The timer starts disabled, so no tick can add to the counts until the tick row enables it.
constexpr LayoutRow<TestForm> kRows[] = {
    kControlBoxPanel,
    kControlBoxScrollBar,
    kControlBoxButton,
    {&TestForm::Timer1,
     {.Name = "Timer1", .Enabled = false, .Interval = 10},
     &TestForm::Timer1Timer},
};

// The reporter is handed string views, which own nothing, so the texts are copied into strings for
// checking after the call.
struct Report
{
    QString title;
    QString text;
};

[[noreturn]] void fail()
{
    throw std::runtime_error(kMessage.toStdString());
}

} // namespace

class TestAppErrors : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void reportedAndTheLoopGoesOn_data();
    void reportedAndTheLoopGoesOn();
    void anythingThrownIsReported();
    void theMessageBoxBearsTheApplicationTitle();
};

// Qt Test calls this after each test function and data row, also after a failed one. The reporters
// refer to a vector local to their test and must not stay installed; the message box test also
// needs none to be set.
void TestAppErrors::cleanup()
{
    setErrorReporter({});
}

void TestAppErrors::reportedAndTheLoopGoesOn_data()
{
    QTest::addColumn<QString>("event");
    QTest::newRow("OnClick from a mouse click") << "click";
    QTest::newRow("OnClick from Space") << "space";
    QTest::newRow("OnChange from the Right key") << "right";
    QTest::newRow("OnTimer from a tick") << "tick";
}

void TestAppErrors::reportedAndTheLoopGoesOn()
{
    QFETCH(QString, event);
    std::vector<Report> reports;
    setErrorReporter([&reports](std::string_view title, std::string_view text) {
        reports.push_back({qstr(title), qstr(text)});
    });
    const auto form = makeForm(kRows);
    QVERIFY(showAndWait(*form));
    int entered = 0;
    int finished = 0;
    // The last increment must never run: finished staying 0 shows that the error left the handler
    // at once.
    const auto throwing = [&] {
        ++entered;
        fail();
        ++finished;
    };
    form->onButton1 = throwing;
    form->onScrollBar1 = throwing;
    form->onTimer1 = throwing;
    // Input goes to the native window, not straight to a widget, so it takes Qt's usual delivery.
    // The click therefore needs window coordinates, and a key reaches whichever widget has the
    // focus.
    QWindow *window = widgetOf(form)->windowHandle();
    QWidget *button = widgetOf(form->Button1);
    const QPoint buttonCentre = button->mapTo(button->window(), button->rect().center());

    // The same event twice: the second is handled as the first was.
    const auto raise = [&] {
        if (event == QLatin1String("click")) {
            QTest::mouseClick(window, Qt::LeftButton, {}, buttonCentre);
        } else if (event == QLatin1String("space")) {
            button->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window, Qt::Key_Space);
        } else if (event == QLatin1String("right")) {
            widgetOf(form->ScrollBar1)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(window, Qt::Key_Right);
        }
    };
    if (event == QLatin1String("tick")) {
        form->Timer1->SetEnabled(true);
        // Waiting runs the event loop, and more than two ticks may come. The timer is stopped
        // before counting, and the reports are compared with entered, not with 2.
        QTRY_VERIFY(entered >= 2);
        form->Timer1->SetEnabled(false);
    } else {
        raise();
        raise();
    }

    QVERIFY(entered >= 2);
    QCOMPARE(finished, 0);
    QCOMPARE(int(reports.size()), entered);
    for (const Report &report : reports) {
        QCOMPARE(report.title, kTitle);
        QCOMPARE(report.text, kMessage);
    }
    if (event == QLatin1String("right")) {
        // Position had taken each new value before the handler ran.
        QCOMPARE(form->changes, (QList<int>{1, 2}));
        QCOMPARE(form->ScrollBar1->Position(), 2);
    }
}

void TestAppErrors::anythingThrownIsReported()
{
    std::vector<Report> reports;
    setErrorReporter([&reports](std::string_view title, std::string_view text) {
        reports.push_back({qstr(title), qstr(text)});
    });
    const auto form = makeForm(kRows);
    // An int has no what() to take a text from, so the test asks only that some text is reported.
    form->onButton1 = [] { throw 42; };
    // The click is a direct call with no event loop around it: the error has to be caught on the
    // way out of the handler, or it would end up in this test.
    form->Button1->click();
    QCOMPARE(reports.size(), std::size_t(1));
    QCOMPARE(reports.front().title, kTitle);
    QVERIFY(!reports.front().text.isEmpty());
    QCOMPARE(form->button1Clicks, 1);
}

void TestAppErrors::theMessageBoxBearsTheApplicationTitle()
{
    const auto form = makeForm(kRows);
    QVERIFY(showAndWait(*form));
    QCOMPARE(qstr(Application->Title()), kTitle);
    form->onButton1 = [] { fail(); };

    QString title;
    QString text;
    bool boxSeen = false;
    // Looks for the box while it is up and closes it as the user would.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Null until a modal widget is up, and the cast gives null for another kind of widget, so
        // the timer just tries again 10 ms later.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxSeen = true;
        title = box->windowTitle();
        text = box->text();
        box->done(QMessageBox::Ok);
        closer.stop();
    });
    closer.start();
    // The click is queued because a modal box holds up its caller until it is closed. Queued, it
    // runs inside the wait below, where the closer's timer can still fire.
    QTimer::singleShot(0, widgetOf(form), [&form] { form->Button1->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(boxSeen, 5000);
    QTRY_COMPARE(form->button1Clicks, 1);

    QCOMPARE(title, kTitle);
    QCOMPARE(text, kMessage);
    // The loop goes on: the next click is handled.
    form->onButton1 = nullptr;
    QWidget *button = widgetOf(form->Button1);
    QTest::mouseClick(widgetOf(form)->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(button->window(), button->rect().center()));
    // The click whose handler threw counts as well, so this one makes two.
    QCOMPARE(form->button1Clicks, 2);
}

int main(int argc, char **argv)
{
    return runAppTest<TestAppErrors>(argc, argv);
}

#include "tst_app_errors.moc"
