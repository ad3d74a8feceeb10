// The built program where it cannot open a window: one line on standard error that says what
// failed, a non-zero status, and no abort.

#include <QProcess>
#include <QtTest>

class WindowPlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void saysWhatFailed_data();
    void saysWhatFailed();
};

void WindowPlatformTest::saysWhatFailed_data()
{
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<QString>("display");  // DISPLAY
    QTest::addColumn<QString>("said");     // what the line must contain
    QTest::addColumn<QString>("notSaid");  // what it must not

    QTest::newRow("missing platform plugin") << "nosuchplatform"
                                             << ":0"
                                             << R"(platform plugin "nosuchplatform")"
                                             << "no display";
    QTest::newRow("display not reached") << "xcb"
                                         << ":999"
                                         << "no display could be reached"
                                         << "plugin";
}

void WindowPlatformTest::saysWhatFailed()
{
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, said);
    QFETCH(QString, notSaid);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(ZENER_BINARY_DIR "/zener"), {});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort, no core dump
    QCOMPARE(program.exitCode(), 1);
    const QStringList lines =
        QString::fromLocal8Bit(program.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QLatin1String("zener: cannot open a window: ")),
             qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(said), qPrintable(lines.first()));
    QVERIFY2(!lines.first().contains(notSaid), qPrintable(lines.first()));
}

QTEST_GUILESS_MAIN(WindowPlatformTest)
#include "tst_window_platform.moc"
