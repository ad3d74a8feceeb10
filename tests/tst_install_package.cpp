// The Debian package as a teacher gets it: CPack builds it from this build, it is unpacked into
// a scratch root, its files stand where the desktop looks for them, and the program started from
// its desktop entry opens its window with the class the entry expects and ends with exit code 0.

#include "Pictures.h"
#include "support/XvfbSession.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

namespace {

// This id names the installed desktop file and the icons, and the entry's Icon key must equal it.
// The expected file list in filesWhereTheDesktopLooks spells it out again, so a change has to be
// made in both places.
const QString kAppId = QStringLiteral("cz.zenerjev.Zener");

// ok starts out false and turns true only for a command that started, finished in time, did not
// crash and returned 0. out is filled either way, so a failed check can print what the command
// said.
struct Run
{
    bool ok = false;
    QString out;
};

// Runs a command to its end; ok when it exited normally with status 0.
Run run(const QString &program, const QStringList &args, int timeoutMs = 60000)
{
    QProcess p;
    // Error output is merged into out so that it shows in failure messages; it also means that
    // anything a command writes to stderr becomes part of the text the callers parse.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run result;
    // The order matters: the exit code has a meaning only after the process has finished and did
    // so normally. A program that cannot be started makes waitForFinished return false, just as a
    // timeout does.
    result.ok =
        p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    result.out = QString::fromUtf8(p.readAll());
    return result;
}

// The keys of a desktop entry's [Desktop Entry] group.
std::map<QString, QString> desktopEntry(const QString &path)
{
    // An unreadable file gives an empty map, so a caller that looks up a key gets an empty string
    // and fails at its comparison.
    std::map<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // A header of another group switches collecting off, so an Exec key in, say, an action
        // group cannot overwrite the main one.
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // The line is cut at its first equals sign, so "Exec=env A=b" gives the key "Exec" and the
        // value "env A=b". The test eq > 0 drops lines without the sign (-1) and lines with an
        // empty key (0). If a key is repeated, its last value stays.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0 && !line.startsWith(QLatin1Char('#')))
            keys[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return keys;
}

// The package names of a Depends field, without versions; alternatives count each.
QStringList dependedPackages(const QString &field)
{
    // Traced through: "libc6 (>= 2.34), a | b:any" splits into three relations; cutting at the
    // bracket leaves "libc6", "a" and "b:any", and cutting at the colon removes the architecture
    // qualifier, which gives libc6, a, b.
    QStringList names;
    for (const QString &relation : field.split(QRegularExpression(QStringLiteral("[,|]")))) {
        const QString name = relation.section(QLatin1Char('('), 0, 0).trimmed();
        // An empty field still splits into one empty piece, which must not count as a package
        // name.
        if (!name.isEmpty())
            names << name.section(QLatin1Char(':'), 0, 0);
    }
    return names;
}

} // namespace

class InstallPackageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void packageFields_data();
    void packageFields();
    void fileNameAndDescription();
    void dependencies_data();
    void dependencies();
    void filesWhereTheDesktopLooks();
    void iconIsTheApplicationIcon();
    void startsFromItsDesktopEntry();

private:
    QString field(const QString &name) const;
    // The path is relative to the scratch root and has no leading slash, as in "usr/bin/zener".
    QString installed(const QString &path) const { return m_root + QLatin1Char('/') + path; }

    // Holds the built package, the unpacked root and the unpacked changelog; the directory is
    // deleted together with the test object.
    QTemporaryDir m_dir;
    QString m_deb;
    QString m_root;
};

void InstallPackageTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString out = m_dir.filePath(QStringLiteral("out"));
    // The package goes into the scratch directory, so the search for *.deb below cannot pick up
    // one left in the build tree by an earlier run. Building gets four minutes instead of the
    // default one.
    const Run cpack =
        run(QStringLiteral(ZENER_CPACK),
            {QStringLiteral("--config"), QStringLiteral(ZENER_BINARY_DIR "/CPackConfig.cmake"),
             QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out},
            240000);
    QVERIFY2(cpack.ok, qPrintable(QStringLiteral("cpack -G DEB failed:\n") + cpack.out));

    // Exactly one package must come out; this check also has to precede debs.first(), which needs
    // a non-empty list.
    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = QDir(out).filePath(debs.first());

    m_root = m_dir.filePath(QStringLiteral("root"));
    // Plain extraction needs no root rights, runs no maintainer scripts and leaves the system's
    // package database alone.
    const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root});
    QVERIFY2(unpack.ok, qPrintable(unpack.out));
}

QString InstallPackageTest::field(const QString &name) const
{
    // Asked for a single field, dpkg-deb prints the value without the field's name. A missing
    // field and a failed command both come back as an empty string; a value of several lines keeps
    // its inner line breaks.
    const Run r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_deb, name});
    return r.ok ? r.out.trimmed() : QString();
}

void InstallPackageTest::packageFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

    // The architecture is asked of the machine, so that the row holds wherever the package is
    // built.
    const Run arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QVERIFY(arch.ok);
    QTest::newRow("Package") << QString("Package") << QString("zener");
    QTest::newRow("Version") << QString("Version") << QString(ZENER_VERSION);
    QTest::newRow("Architecture") << QString("Architecture") << arch.out.trimmed();
    QTest::newRow("Section") << QString("Section") << QString("education");
    QTest::newRow("Priority") << QString("Priority") << QString("optional");
}

void InstallPackageTest::packageFields()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QCOMPARE(field(name), value);
}

void InstallPackageTest::fileNameAndDescription()
{
    // The name the README installs it by: apt install ./zener_*.deb
    QCOMPARE(QFileInfo(m_deb).fileName(),
             QStringLiteral("zener_%1_%2.deb").arg(field("Version"), field("Architecture")));
    QVERIFY(!field(QStringLiteral("Maintainer")).isEmpty());
    // The first line of the field is the synopsis and the following ones are the extended
    // description, so more than one line is required.
    const QStringList description = field(QStringLiteral("Description")).split('\n');
    QVERIFY2(description.size() > 1, "a synopsis and an extended description");
}

void InstallPackageTest::dependencies_data()
{
    QTest::addColumn<QString>("package");

    QTest::newRow("Qt Widgets") << QString("libqt6widgets6");
    QTest::newRow("Qt Gui") << QString("libqt6gui6");
    QTest::newRow("Qt Core") << QString("libqt6core6");
    QTest::newRow("C++ runtime") << QString("libstdc++6");
    QTest::newRow("fonts") << QString("fonts-liberation2");

    // Whichever package holds Qt's X11 platform plugin here, loaded at run time.
    const QString plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    // A plugin is not among the libraries the program links to, so a dependency list derived from
    // linking alone would miss its package. The owner is looked up because the plugin's path
    // depends on the Qt in use.
    const Run owner = run(QStringLiteral("dpkg-query"), {QStringLiteral("--search"), plugin});
    QVERIFY2(owner.ok, qPrintable(owner.out));
    // The answer has the form "package:arch: path", or "a, b: path" for several owners; cutting at
    // the first colon and then at the first comma leaves the first package name.
    QTest::newRow("X11 platform plugin")
        << owner.out.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed();
}

void InstallPackageTest::dependencies()
{
    QFETCH(QString, package);
    const QString depends = field(QStringLiteral("Depends"));
    // Whole names are compared, so "libqt6gui6" is not satisfied by a longer name that contains
    // it.
    QVERIFY2(dependedPackages(depends).contains(package), qPrintable(depends));
}

void InstallPackageTest::filesWhereTheDesktopLooks()
{
    QStringList files;
    for (QDirIterator it(m_root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        files << QDir(m_root).relativeFilePath(it.next());
    files.sort();
    const QStringList expected{
        QStringLiteral("usr/bin/zener"),
        QStringLiteral("usr/share/applications/cz.zenerjev.Zener.desktop"),
        QStringLiteral("usr/share/doc/zener/copyright"),
        QStringLiteral("usr/share/icons/hicolor/32x32/apps/cz.zenerjev.Zener.png"),
        QStringLiteral("usr/share/metainfo/cz.zenerjev.Zener.metainfo.xml"),
    };
    QCOMPARE(files, expected);
    QVERIFY(QFileInfo(installed(QStringLiteral("usr/bin/zener"))).isExecutable());
}

void InstallPackageTest::iconIsTheApplicationIcon()
{
    const QString path =
        installed(QStringLiteral("usr/share/icons/hicolor/32x32/apps/%1.png").arg(kAppId));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
    const QImage image(path);
    QCOMPARE(image.size(), QSize(32, 32));
    QVERIFY(image.hasAlphaChannel());

    // Pixel for pixel MAINICON: its colours where it is opaque, nothing where it is transparent.
    const pictures::Icon &icon = pictures::mainIcon();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (icon.isTransparent(x, y)) {
                QVERIFY2(qAlpha(pixel) == 0, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            } else {
                const pictures::Rgb c = icon.colour(x, y);
                QVERIFY2(pixel == qRgba(c.r, c.g, c.b, 255),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
}

void InstallPackageTest::startsFromItsDesktopEntry()
{
    XvfbSession &x = *xvfbSession();
    // Not const, since operator[] inserts missing keys; an absent key then reads as an empty
    // string and fails the comparison.
    auto entry =
        desktopEntry(installed(QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId)));
    // The value must be the bare name: further down it is searched for as a file name and handed
    // to the shell as it stands.
    QCOMPARE(entry[QStringLiteral("Exec")], QStringLiteral("zener"));
    QCOMPARE(entry[QStringLiteral("Icon")], kAppId);
    // The window class is the application title, made from the program file's name "zener":
    // the first character as it is, the rest in lower case.
    QCOMPARE(entry[QStringLiteral("StartupWMClass")], QStringLiteral("zener"));

    // Started as a launcher does: the Exec line, found on the PATH, which here begins with the
    // scratch root's bin directory.
    const QString bin = installed(QStringLiteral("usr/bin"));
    // Only the scratch directory is searched, so a copy installed on the system cannot satisfy
    // this.
    QCOMPARE(QStandardPaths::findExecutable(entry[QStringLiteral("Exec")], {bin}),
             bin + QStringLiteral("/zener"));
    QProcessEnvironment env = x.environment();
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    QProcess program;
    program.setProcessEnvironment(env);
    // With exec the shell is replaced by the program under the same process id, so the check of
    // /proc and the exit code below concern the program and not the shell.
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec ") + entry[QStringLiteral("Exec")]});
    // This only shows that the shell started; that the program itself runs is shown by its window.
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

    const auto window = x.findWindow(QStringLiteral("Zenerův jev"));
    QVERIFY2(window.has_value(), "no window titled exactly \"Zenerův jev\"");
    // The running program is the installed one.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(program.processId())).canonicalFilePath(),
             QFileInfo(bin + QStringLiteral("/zener")).canonicalFilePath());
    // The desktop ties the window to its entry by the window class.
    const QStringList names = x.windowClass(*window);
    // The X11 class property holds two strings, the instance name and then the class; the count is
    // checked before the second is read.
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.at(1), entry[QStringLiteral("StartupWMClass")]);

    // The program has to end by itself once its window is closed; a crash would show in the exit
    // status, apart from the exit code.
    QVERIFY(x.closeWindow(*window));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

ZENER_XVFB_TEST_MAIN(InstallPackageTest)
#include "tst_install_package.moc"
