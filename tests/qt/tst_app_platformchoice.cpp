// The platform the program asks Qt for, from the environment it starts in: X11 wherever an X
// server is named, Wayland only without one, and the user's own QT_QPA_PLATFORM untouched.

#include "PlatformChoice.h"

#include <QtTest>

#include <cstdlib>
#include <string>

// Checks, as a table of environments and expected texts, which Qt platform list is picked and how
// the displays tried are worded. The tests of choose and triedDisplays pass the four values in
// directly as string views, so they do not depend on the desktop they run on. The test of apply
// goes through the real process environment instead, with a scoped guard on each variable that
// restores it when the row ends. Each data method first declares the four shared input columns,
// then its own expected ones, and its rows must stream their values in that order.
class TestPlatformChoice : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void triedDisplays_data();
    void triedDisplays();
    void applySetsTheVariable_data();
    void applySetsTheVariable();
};

namespace {

// The names must match the QFETCH calls in the test methods, since QtTest looks columns up by name
// and checks their type at run time. Call it before the first newRow, and add further columns
// after it, because a row fills its columns from left to right.
void addEnvironmentColumns()
{
    QTest::addColumn<QByteArray>("qtPlatform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("waylandSocket");
}

// The view owns nothing, so the byte array has to outlive it and stay unmodified. A null array
// gives a view of length 0, the same as an empty one.
std::string_view view(const QByteArray &value)
{
    return {value.constData(), std::size_t(value.size())};
}

// Sets or, for an empty value, removes a variable for the length of a test row, and puts it
// back as it was afterwards.
class ScopedVariable
{
public:
    // The initialisers save the old state before the body changes the variable. Only the pointer
    // to the name is kept, so pass a string literal or something else that outlives the object.
    ScopedVariable(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // Whether the variable was set is kept apart from its value, because qgetenv alone gives
        // an empty array both for an unset variable and for one set to nothing.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, possibly after someone else had changed it.
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

} // namespace

void TestPlatformChoice::choose_data()
{
    addEnvironmentColumns();
    QTest::addColumn<QByteArray>("expected");
    // An X desktop, and a Wayland desktop with XWayland: X11 first, Wayland only when the X
    // connection fails.
    QTest::newRow("X11 only") << QByteArray() << QByteArray(":0") << QByteArray() << QByteArray()
                              << QByteArray("xcb");
    QTest::newRow("X11 over ssh") << QByteArray() << QByteArray("localhost:10.0") << QByteArray()
                                  << QByteArray() << QByteArray("xcb");
    QTest::newRow("Wayland with XWayland")
        << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QByteArray()
        << QByteArray("xcb;wayland");
    // WAYLAND_DISPLAY is empty here, so the socket alone must be enough to add wayland after xcb.
    QTest::newRow("XWayland, socket handed over")
        << QByteArray() << QByteArray(":1") << QByteArray() << QByteArray("5")
        << QByteArray("xcb;wayland");
    // No X server named: Wayland.
    QTest::newRow("Wayland only") << QByteArray() << QByteArray() << QByteArray("wayland-1")
                                  << QByteArray() << QByteArray("wayland");
    QTest::newRow("Wayland socket handed over")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray("7") << QByteArray("wayland");
    // The user's choice wins, whatever displays there are.
    QTest::newRow("user chose Wayland") << QByteArray("wayland") << QByteArray(":0")
                                        << QByteArray("wayland-0") << QByteArray() << QByteArray();
    QTest::newRow("user chose offscreen")
        << QByteArray("offscreen") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("user chose X11 with no X display")
        << QByteArray("xcb") << QByteArray() << QByteArray("wayland-0") << QByteArray()
        << QByteArray();
    // An empty variable counts as unset, as it does for Qt.
    QTest::newRow("user's variable empty")
        << QByteArray("") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray()
        << QByteArray("xcb;wayland");
    // Nothing named: Qt's own choice, which then reports that no display could be reached.
    QTest::newRow("no display at all")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray();
}

void TestPlatformChoice::choose()
{
    QFETCH(QByteArray, qtPlatform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, waylandSocket);
    QFETCH(QByteArray, expected);
    // The views point into the fetched arrays above, which live until the method returns.
    const PlatformChoice::Environment env{view(qtPlatform), view(display), view(waylandDisplay),
                                          view(waylandSocket)};
    // An empty result means that no platform is asked for; it equals the null array in the rows,
    // as QByteArray compares null and empty as equal.
    QCOMPARE(QByteArray::fromStdString(PlatformChoice::choose(env)), expected);
}

void TestPlatformChoice::triedDisplays_data()
{
    addEnvironmentColumns();
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                          << QByteArray();
    QTest::newRow("X11") << QByteArray() << QByteArray(":999") << QByteArray() << QByteArray()
                         << QByteArray(" (DISPLAY=:999)");
    QTest::newRow("Wayland") << QByteArray() << QByteArray() << QByteArray("wayland-9")
                             << QByteArray() << QByteArray(" (WAYLAND_DISPLAY=wayland-9)");
    // The platform list given here leaves no trace in the expected text, which names just the
    // displays, X11 first.
    QTest::newRow("both") << QByteArray("xcb;wayland") << QByteArray(":999")
                          << QByteArray("wayland-9") << QByteArray()
                          << QByteArray(" (DISPLAY=:999, WAYLAND_DISPLAY=wayland-9)");
}

void TestPlatformChoice::triedDisplays()
{
    QFETCH(QByteArray, qtPlatform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, waylandSocket);
    QFETCH(QByteArray, expected);
    const PlatformChoice::Environment env{view(qtPlatform), view(display), view(waylandDisplay),
                                          view(waylandSocket)};
    QCOMPARE(QByteArray::fromStdString(PlatformChoice::triedDisplays(env)), expected);
}

void TestPlatformChoice::applySetsTheVariable_data()
{
    addEnvironmentColumns();
    QTest::addColumn<QByteArray>("expected");
    // Needed beside the expected value, since an unset variable and an empty one read back the
    // same.
    QTest::addColumn<bool>("expectedSet");
    QTest::newRow("XWayland") << QByteArray() << QByteArray(":3") << QByteArray("wayland-3")
                              << QByteArray() << QByteArray("xcb;wayland") << true;
    QTest::newRow("Wayland only") << QByteArray() << QByteArray() << QByteArray("wayland-3")
                                  << QByteArray() << QByteArray("wayland") << true;
    QTest::newRow("user's choice kept")
        << QByteArray("offscreen") << QByteArray(":3") << QByteArray() << QByteArray()
        << QByteArray("offscreen") << true;
    QTest::newRow("nothing named, nothing set")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray() << QByteArray() << false;
}

void TestPlatformChoice::applySetsTheVariable()
{
    QFETCH(QByteArray, qtPlatform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, waylandSocket);
    QFETCH(QByteArray, expected);
    QFETCH(bool, expectedSet);
    // All four variables are set or removed, so that nothing from the desktop running the test
    // leaks into a row. A failing QCOMPARE returns early, and the destructors still put the
    // variables back.
    const ScopedVariable platform("QT_QPA_PLATFORM", qtPlatform);
    const ScopedVariable x11("DISPLAY", display);
    const ScopedVariable wayland("WAYLAND_DISPLAY", waylandDisplay);
    const ScopedVariable socket("WAYLAND_SOCKET", waylandSocket);
    // Takes no arguments, so the guards must already be in place. With DISPLAY at :3 and
    // WAYLAND_DISPLAY at wayland-3 it leaves QT_QPA_PLATFORM as xcb;wayland.
    PlatformChoice::apply();
    QCOMPARE(qEnvironmentVariableIsSet("QT_QPA_PLATFORM"), expectedSet);
    QCOMPARE(qgetenv("QT_QPA_PLATFORM"), expected);
}

// Runs without an application object, so no platform plugin is loaded and the display names in the
// rows need not exist.
QTEST_APPLESS_MAIN(TestPlatformChoice)
#include "tst_app_platformchoice.moc"
