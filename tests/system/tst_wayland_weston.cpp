// The built program on a Wayland compositor (Weston, headless) next to the same program on X11
// (a private Xvfb): its client area on Wayland is the X11 one, pixel for pixel; and the platform
// it runs on follows the environment: X11 wherever an X server answers, Wayland without one,
// the user's QT_QPA_PLATFORM above both.
//
// Weston's headless backend has no input devices. The scene at start (0 V) needs none; for the
// step to 3 V and the "Detail" button both programs are worked through the accessibility bus
// (AT-SPI, on a private session bus), as a screen reader would work them. The scenes themselves
// are checked against their description by the X11 window tests and the offscreen tests.

#include "support/SessionBus.h"
#include "support/WestonSession.h"
#include "support/XvfbSession.h"

#include <QProcess>
#include <QRasterWindow>

#include <QSet>
#include <QtTest>
#include <memory>

#include <cstring>
#include <deque>
#include <optional>

namespace {

const QString kCaption = QStringLiteral("Zenerův jev");
constexpr QSize kClientSize{824, 505};
// The outer top-left corner where the layout puts the main window.
constexpr QPoint kMainAt{71, 34};

// Where `part` stands in `screen`, pixel for pixel, if it does.
std::optional<QPoint> findIn(const QImage &screen, const QImage &part)
{
    if (screen.isNull() || part.isNull() || screen.width() < part.width() ||
        screen.height() < part.height())
        return std::nullopt;
    // The row with the most changes of colour is looked for first; where it matches, the rest.
    int anchor = 0;
    int mostChanges = -1;
    for (int y = 0; y < part.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(part.constScanLine(y));
        int changes = 0;
        for (int x = 1; x < part.width(); ++x)
            changes += row[x] != row[x - 1];
        if (changes > mostChanges) {
            mostChanges = changes;
            anchor = y;
        }
    }
    const std::size_t rowBytes = std::size_t(part.width()) * sizeof(QRgb);
    for (int top = 0; top + part.height() <= screen.height(); ++top) {
        const QRgb *screenRow = reinterpret_cast<const QRgb *>(screen.constScanLine(top + anchor));
        for (int left = 0; left + part.width() <= screen.width(); ++left) {
            if (std::memcmp(screenRow + left, part.constScanLine(anchor), rowBytes) != 0)
                continue;
            bool all = true;
            for (int y = 0; y < part.height() && all; ++y) {
                const QRgb *s = reinterpret_cast<const QRgb *>(screen.constScanLine(top + y));
                all = std::memcmp(s + left, part.constScanLine(y), rowBytes) == 0;
            }
            if (all)
                return QPoint(left, top);
        }
    }
    return std::nullopt;
}

int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

} // namespace

class WaylandWestonTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void clientAreaIsTheX11One();
    void platformFollowsTheEnvironment_data();
    void platformFollowsTheEnvironment();
    void at3VTooAndTheDetailWindowBelongsToTheMainWindow();

private:
    static QString binary() { return QStringLiteral(ZENER_BINARY_DIR "/zener"); }
    // Asks a running program, through the accessibility bus, to do what a user would.
    static bool drive(const QProcessEnvironment &env, qint64 pid, const QStringList &request);
    bool startProgram(const QProcessEnvironment &env);
    // Starts the program on X11 and waits for its client area at its size; then a small window
    // of the test's own takes the focus, so that the program's window is inactive as on Weston,
    // whose headless screen has no keyboard. The client area's place on the screen, or none.
    std::optional<QRect> startOnX11(const QProcessEnvironment &env);
    // Closes the program's window on X11: true once the program has ended with status 0.
    bool endOnX11();
    // Waits until the program's client area shows on Weston's screen; where it stands.
    std::optional<QPoint> waitOnWeston(int timeoutMs);
    // Ends the program and waits until Weston no longer shows its window.
    bool endOnWeston();
    void keepForInspection(const QImage &image, const QString &name) const;

    WestonSession m_weston;
    QImage m_x11Client; // the client area at 0 V, found alike on X11 and on Wayland
    QImage m_lastShot;
    QProcess m_program; // on Weston, or wherever the environment sends it
    QProcess m_x11Program;
    qulonglong m_x11Window = 0;
    std::unique_ptr<QRasterWindow> m_focusTaker;
};

bool WaylandWestonTest::startProgram(const QProcessEnvironment &env)
{
    m_program.setProcessEnvironment(env);
    m_program.start(binary(), {});
    return m_program.waitForStarted(10000);
}

std::optional<QPoint> WaylandWestonTest::waitOnWeston(int timeoutMs)
{
    std::optional<QPoint> at;
    WestonSession::waitUntil(
        [&] {
            if (m_program.state() != QProcess::Running)
                return true; // it will not come
            m_lastShot = m_weston.screenshot();
            at = findIn(m_lastShot, m_x11Client);
            return at.has_value();
        },
        timeoutMs);
    return at;
}

std::optional<QRect> WaylandWestonTest::startOnX11(const QProcessEnvironment &env)
{
    XvfbSession &x = *xvfbSession();
    m_x11Program.setProcessEnvironment(env);
    m_x11Program.start(binary(), {});
    if (!m_x11Program.waitForStarted(10000))
        return std::nullopt;
    const auto window = x.findWindow(kCaption, 20000);
    if (!window)
        return std::nullopt;
    m_x11Window = *window;
    QRect client;
    if (!XvfbSession::waitUntil(
            [&] {
                client = x.clientGeometry(*window);
                return client.size() == kClientSize;
            },
            10000))
        return std::nullopt;
    m_focusTaker = std::make_unique<QRasterWindow>();
    m_focusTaker->setGeometry(1200, 960, 40, 40);
    m_focusTaker->show();
    m_focusTaker->requestActivate();
    if (!QTest::qWaitFor([&] { return m_focusTaker->isActive(); }, 10000))
        return std::nullopt;
    return client;
}

bool WaylandWestonTest::endOnX11()
{
    return xvfbSession()->closeWindow(m_x11Window) && m_x11Program.waitForFinished(10000) &&
           m_x11Program.exitStatus() == QProcess::NormalExit && m_x11Program.exitCode() == 0;
}

bool WaylandWestonTest::endOnWeston()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.terminate();
        if (!m_program.waitForFinished(10000)) {
            m_program.kill();
            m_program.waitForFinished(5000);
        }
    }
    return WestonSession::waitUntil(
        [&] {
            m_lastShot = m_weston.screenshot();
            return !m_lastShot.isNull() && !findIn(m_lastShot, m_x11Client).has_value();
        },
        20000);
}

bool WaylandWestonTest::drive(const QProcessEnvironment &env, qint64 pid,
                              const QStringList &request)
{
    QProcess driver;
    driver.setProcessEnvironment(env);
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(ZENER_SOURCE_DIR "/tests/support/atspi_drive.py"),
                             QString::number(pid)} +
                     request);
    return driver.waitForFinished(60000) && driver.exitStatus() == QProcess::NormalExit &&
           driver.exitCode() == 0;
}

void WaylandWestonTest::keepForInspection(const QImage &image, const QString &name) const
{
    const QString path = QDir::current().filePath(QStringLiteral("tst_wayland_weston-") + name);
    if (image.save(path))
        qInfo("kept %s", qPrintable(path));
}

void WaylandWestonTest::initTestCase()
{
    QString error;
    QVERIFY2(m_weston.start(&error), qPrintable(error));
    const QImage firstShot = m_weston.screenshot();
    QVERIFY2(!firstShot.isNull(), "weston-screenshooter took no picture of Weston's screen");
    QCOMPARE(firstShot.size(), WestonSession::kScreen);
}

void WaylandWestonTest::cleanupTestCase()
{
    m_weston.stop();
}

void WaylandWestonTest::cleanup()
{
    for (QProcess *program : {&m_program, &m_x11Program}) {
        if (program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
    }
    m_focusTaker.reset();
}

void WaylandWestonTest::clientAreaIsTheX11One()
{
    // The program on X11, its client area at start as the reference, its window inactive.
    const auto onX11 = startOnX11(xvfbSession()->environment());
    QVERIFY2(onX11.has_value(), "the program's window did not show on X11 at its size");
    const QRect client = *onX11;

    // The same program on Wayland. Both windows come to rest at 0 V; the X11 client area,
    // pixel for pixel, must then be found on Weston's screen.
    QProcessEnvironment env = m_weston.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    QVERIFY(startProgram(env));
    QImage x11Client;
    const bool same = WestonSession::waitUntil(
        [&] {
            if (m_program.state() != QProcess::Running)
                return true; // it ended: reported below
            x11Client = XvfbSession::grab(client);
            m_lastShot = m_weston.screenshot();
            return findIn(m_lastShot, x11Client).has_value();
        },
        30000);
    QVERIFY2(m_program.state() == QProcess::Running,
             qPrintable(QString::fromLocal8Bit(m_program.readAllStandardError())));
    if (!same) {
        keepForInspection(m_lastShot, QStringLiteral("screen.png"));
        keepForInspection(x11Client, QStringLiteral("x11-client.png"));
    }
    QVERIFY2(same, "Weston's screen does not show the X11 client area, pixel for pixel");
    // A painted scene, not two empty windows.
    QVERIFY2(colourCount(x11Client) > 8, "the client area shows hardly any colours");
    m_x11Client = x11Client;

    QVERIFY(endOnX11());
    QVERIFY(endOnWeston());
}

void WaylandWestonTest::platformFollowsTheEnvironment_data()
{
    QTest::addColumn<bool>("xServer");      // DISPLAY names the running Xvfb, else a dead display
    QTest::addColumn<QString>("userChose"); // QT_QPA_PLATFORM, empty for unset
    QTest::addColumn<bool>("onX11");
    QTest::newRow("X server and compositor: X11") << true << QString() << true;
    QTest::newRow("no X server answers: Wayland") << false << QString() << false;
    QTest::newRow("user chose Wayland") << true << QStringLiteral("wayland") << false;
    QTest::newRow("user chose X11") << true << QStringLiteral("xcb") << true;
}

void WaylandWestonTest::platformFollowsTheEnvironment()
{
    QFETCH(bool, xServer);
    QFETCH(QString, userChose);
    QFETCH(bool, onX11);
    XvfbSession &x = *xvfbSession();
    // Both displays are named, as on a Wayland desktop with XWayland.
    QProcessEnvironment env = m_weston.environment();
    env.insert(QStringLiteral("DISPLAY"), xServer ? x.display() : QStringLiteral(":999"));
    if (!userChose.isEmpty())
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), userChose);
    QVERIFY(startProgram(env));

    if (onX11) {
        const auto window = x.findWindow(kCaption, 20000);
        QVERIFY2(window.has_value(), "the program's window did not show on X11");
        // There the layout's place holds.
        QRect client;
        QList<int> frame;
        QVERIFY(XvfbSession::waitUntil(
            [&] {
                client = x.clientGeometry(*window);
                frame = x.frameExtents(*window);
                return client.size() == kClientSize && frame.size() == 4;
            },
            10000));
        QCOMPARE(QPoint(client.x() - frame[0], client.y() - frame[2]), kMainAt);
        QVERIFY(x.closeWindow(*window));
        QVERIFY(m_program.waitForFinished(10000));
        QCOMPARE(m_program.exitCode(), 0);
    } else {
        QVERIFY2(!m_x11Client.isNull(), "no reference: clientAreaIsTheX11One did not get one");
        QVERIFY2(waitOnWeston(30000).has_value(), "the program's window did not show on Weston");
        QVERIFY(!x.findWindow(kCaption, 500).has_value());
        QVERIFY(endOnWeston());
    }
}

// Weston's headless screen has no input devices; the accessibility bus, through which screen
// readers work a program, reaches it all the same. Both programs are stepped to 3 V by it, and
// the animation's frames on Wayland must be frames of the X11 one; then "Detail" is pressed on
// Wayland, and the Detail window must be made with the main window as its parent.
void WaylandWestonTest::at3VTooAndTheDetailWindowBelongsToTheMainWindow()
{
    QVERIFY2(!m_x11Client.isNull(), "no reference: clientAreaIsTheX11One did not get one");
    SessionBus bus;
    QString error;
    QVERIFY2(bus.start(&error), qPrintable(error));

    XvfbSession &x = *xvfbSession();
    QProcessEnvironment x11Env = x.environment();
    bus.addTo(x11Env);
    const auto onX11 = startOnX11(x11Env);
    QVERIFY2(onX11.has_value(), "the program's window did not show on X11 at its size");
    const QRect client = *onX11;

    // The Wayland client's requests to the compositor are logged, to see how the Detail
    // window is made.
    QTemporaryDir logs;
    QVERIFY(logs.isValid());
    const QString protocolLog = logs.filePath(QStringLiteral("wayland.log"));
    QProcessEnvironment env = m_weston.environment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    bus.addTo(env);
    m_program.setStandardErrorFile(protocolLog);
    QVERIFY(startProgram(env));
    const auto at = waitOnWeston(30000);
    QVERIFY2(at.has_value(), "the program's window did not show on Weston at 0 V");
    const QRect onWeston(*at, kClientSize);

    QVERIFY2(
        drive(x11Env, m_x11Program.processId(),
              {QStringLiteral("value"), QStringLiteral("ROLE_SCROLL_BAR"), QStringLiteral("3")}),
        "the X11 program was not stepped to 3 V");
    QVERIFY2(
        drive(env, m_program.processId(),
              {QStringLiteral("value"), QStringLiteral("ROLE_SCROLL_BAR"), QStringLiteral("3")}),
        "the Wayland program was not stepped to 3 V");

    // Both animate from the same step, a few ticks apart: a Wayland frame must equal one of
    // the X11 frames grabbed about the same time.
    std::deque<QImage> recentX11;
    QImage lastWayland;
    const bool matched = WestonSession::waitUntil(
        [&] {
            for (int i = 0; i < 3; ++i) {
                recentX11.push_back(XvfbSession::grab(client));
                if (recentX11.size() > 120)
                    recentX11.pop_front();
            }
            const QImage shot = m_weston.screenshot();
            if (shot.isNull())
                return false;
            lastWayland = shot.copy(onWeston);
            if (lastWayland == m_x11Client)
                return false; // still at 0 V
            return std::find(recentX11.begin(), recentX11.end(), lastWayland) != recentX11.end();
        },
        30000);
    if (!matched) {
        keepForInspection(lastWayland, QStringLiteral("wayland-3V.png"));
        keepForInspection(recentX11.back(), QStringLiteral("x11-3V.png"));
    }
    QVERIFY2(matched, "no Wayland frame at 3 V is a frame of the X11 program");
    QVERIFY2(colourCount(lastWayland) > 8, "the 3 V frame shows hardly any colours");

    QVERIFY2(drive(env, m_program.processId(),
                   {QStringLiteral("press"), QStringLiteral("ROLE_PUSH_BUTTON"),
                    QStringLiteral("Detail")}),
             "\"Detail\" could not be pressed on Wayland");
    // The toplevel titled "Detail" names the main window's toplevel as its parent. libwayland's
    // debug log names an object by its interface and id, "xdg_toplevel@15" up to 1.22 and
    // "xdg_toplevel#15" from 1.23 on: both are read.
    const QRegularExpression titled(
        QStringLiteral(R"re(xdg_toplevel[@#](\d+)\.set_title\("([^"]*)"\))re"));
    const QRegularExpression parented(
        QStringLiteral(R"re(xdg_toplevel[@#](\d+)\.set_parent\(xdg_toplevel[@#](\d+)\))re"));
    QString mainToplevel;
    QString detailToplevel;
    QString detailParent;
    const bool detailMade = WestonSession::waitUntil(
        [&] {
            QFile file(protocolLog);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QString log = QString::fromUtf8(file.readAll());
            for (auto it = titled.globalMatch(log); it.hasNext();) {
                const auto m = it.next();
                if (m.captured(2) == kCaption)
                    mainToplevel = m.captured(1);
                else if (m.captured(2) == QLatin1String("Detail"))
                    detailToplevel = m.captured(1);
            }
            for (auto it = parented.globalMatch(log); it.hasNext();) {
                const auto m = it.next();
                if (m.captured(1) == detailToplevel)
                    detailParent = m.captured(2);
            }
            return !mainToplevel.isEmpty() && !detailToplevel.isEmpty();
        },
        20000);
    QVERIFY2(detailMade, "no Detail window was made on Wayland");
    QCOMPARE(detailParent, mainToplevel);

    m_program.terminate();
    QVERIFY(m_program.waitForFinished(10000));
    QVERIFY(endOnX11());
}

ZENER_XVFB_TEST_MAIN(WaylandWestonTest)
#include "tst_wayland_weston.moc"
