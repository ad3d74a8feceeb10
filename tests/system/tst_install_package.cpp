// The Debian package as a teacher gets it: CPack builds it from this build, Debian's own checker
// lintian finds no error or warning in it, it is unpacked into a scratch root, its files stand
// where the desktop looks for them, and the program started from its desktop entry opens its
// window with the class the entry expects and ends with exit code 0.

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

const QString kAppId = QStringLiteral("cz.zenerjev.Zener");

struct Run
{
    bool ok = false;
    QString out;
};

// Runs a command to its end; ok when it exited normally with status 0.
Run run(const QString &program, const QStringList &args, int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    Run result;
    result.ok =
        p.waitForFinished(timeoutMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    result.out = QString::fromUtf8(p.readAll());
    return result;
}

// The keys of a desktop entry's [Desktop Entry] group.
std::map<QString, QString> desktopEntry(const QString &path)
{
    std::map<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool inGroup = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (inGroup && eq > 0 && !line.startsWith(QLatin1Char('#')))
            keys[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return keys;
}

// The package names of a Depends field, without versions; alternatives count each.
QStringList dependedPackages(const QString &field)
{
    QStringList names;
    for (const QString &relation : field.split(QRegularExpression(QStringLiteral("[,|]")))) {
        const QString name = relation.section(QLatin1Char('('), 0, 0).trimmed();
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
    void lintianAccepts();
    void filesWhereTheDesktopLooks();
    void iconIsTheApplicationIcon_data();
    void iconIsTheApplicationIcon();
    void changelogOfThisVersion();
    void copyrightIsMachineReadable();
    void manualPages_data();
    void manualPages();
    void startsFromItsDesktopEntry();
    void writesTheAnimations();

private:
    QString field(const QString &name) const;
    QString installed(const QString &path) const { return m_root + QLatin1Char('/') + path; }

    QTemporaryDir m_dir;
    QString m_deb;
    QString m_root;
};

void InstallPackageTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString out = m_dir.filePath(QStringLiteral("out"));
    const Run cpack =
        run(QStringLiteral(ZENER_CPACK),
            {QStringLiteral("--config"), QStringLiteral(ZENER_BINARY_DIR "/CPackConfig.cmake"),
             QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), out},
            240000);
    QVERIFY2(cpack.ok, qPrintable(QStringLiteral("cpack -G DEB failed:\n") + cpack.out));

    const QStringList debs = QDir(out).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = QDir(out).filePath(debs.first());

    m_root = m_dir.filePath(QStringLiteral("root"));
    const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root});
    QVERIFY2(unpack.ok, qPrintable(unpack.out));
}

QString InstallPackageTest::field(const QString &name) const
{
    const Run r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), m_deb, name});
    return r.ok ? r.out.trimmed() : QString();
}

void InstallPackageTest::packageFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");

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
    const QStringList description = field(QStringLiteral("Description")).split('\n');
    QVERIFY2(description.size() > 1, "a synopsis and an extended description");
}

// The package that holds a file here, as dpkg knows it (by the file's own path, not a link's).
QString owningPackage(const QString &file)
{
    const QString path = QFileInfo(file).canonicalFilePath();
    if (path.isEmpty())
        return QString();
    const Run owner = run(QStringLiteral("dpkg-query"), {QStringLiteral("--search"), path});
    if (!owner.ok)
        return QString();
    return owner.out.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(','), 0, 0).trimmed();
}

// The file a program's shared library resolves to, as the dynamic loader finds it (ldd).
QString linkedLibrary(const QString &program, const QString &soname)
{
    const Run ldd = run(QStringLiteral("ldd"), {program});
    for (const QString &line : ldd.out.split(QLatin1Char('\n'))) {
        // "\tlibgif.so.7 => /lib/x86_64-linux-gnu/libgif.so.7 (0x...)"
        if (line.trimmed().section(QLatin1Char(' '), 0, 0) == soname)
            return line.section(QLatin1String("=> "), 1).section(QLatin1String(" ("), 0, 0);
    }
    return QString();
}

// The file of a shared library this test has loaded (the same runtime the program links).
QString loadedLibrary(const QString &soname)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    for (const QString &line : QString::fromUtf8(maps.readAll()).split(QLatin1Char('\n'))) {
        const QString path = line.section(QLatin1Char(' '), -1);
        // The file is the library's own (libstdc++.so.6.0.30 for libstdc++.so.6).
        const QString name = QFileInfo(path).fileName();
        if (name == soname || name.startsWith(soname + QLatin1Char('.')))
            return path;
    }
    return QString();
}

// A package is depended on by what it provides here: whichever package holds, on this release,
// the library or the font the program uses (libqt6core6 on Debian 12 is libqt6core6t64 on
// Debian 13; Liberation Serif is fonts-liberation2's on one and fonts-liberation's on the
// other).
void InstallPackageTest::dependencies_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("file");

    const QString libraries = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QLatin1Char('/');
    const QString fontFile =
        run(QStringLiteral("fc-match"), {QStringLiteral("--format"), QStringLiteral("%{file}"),
                                         QStringLiteral("Liberation Serif")})
            .out.trimmed();
    const std::pair<const char *, QString> provided[] = {
        {"Qt Widgets", libraries + QStringLiteral("libQt6Widgets.so.6")},
        {"Qt Gui", libraries + QStringLiteral("libQt6Gui.so.6")},
        {"Qt Core", libraries + QStringLiteral("libQt6Core.so.6")},
        {"C++ runtime", loadedLibrary(QStringLiteral("libstdc++.so.6"))},
        {"fonts", fontFile},
        // zener-animations writes its files with giflib.
        {"giflib", linkedLibrary(QStringLiteral(ZENER_BINARY_DIR "/tools/zener-animations"),
                                 QStringLiteral("libgif.so.7"))},
        // Qt's X11 platform plugin and the offscreen one, on which zener-animations draws,
        // loaded at run time.
        {"X11 platform plugin",
         QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so")},
        {"offscreen platform plugin", QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                          QStringLiteral("/platforms/libqoffscreen.so")},
    };
    for (const auto &[name, file] : provided) {
        const QString package = owningPackage(file);
        QVERIFY2(
            !package.isEmpty(),
            qPrintable(QStringLiteral("no package holds %1 (%2)").arg(file, QLatin1String(name))));
        QTest::newRow(name) << package << file;
    }
}

void InstallPackageTest::dependencies()
{
    QFETCH(QString, package);
    QFETCH(QString, file);
    const QString depends = field(QStringLiteral("Depends"));
    QVERIFY2(dependedPackages(depends).contains(package),
             qPrintable(QStringLiteral("%1 (%2) is not in: %3").arg(package, file, depends)));
}

// Debian's package checker: no error and no warning (information and pedantic notes are not
// asked for).
void InstallPackageTest::lintianAccepts()
{
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    QVERIFY2(!lintian.isEmpty(), "lintian is not installed (tools/dev test installs it)");
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(lintian, {QStringLiteral("--fail-on"), QStringLiteral("error,warning"), m_deb});
    QVERIFY(p.waitForFinished(240000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QStringList complaints;
    for (const QString &line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("E: ")) || line.startsWith(QLatin1String("W: ")))
            complaints << line;
    }
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(QStringLiteral("lintian failed:\n") + out + err));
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
        QStringLiteral("usr/bin/zener-animations"),
        QStringLiteral("usr/share/applications/cz.zenerjev.Zener.desktop"),
        QStringLiteral("usr/share/doc/zener/changelog.gz"),
        QStringLiteral("usr/share/doc/zener/copyright"),
        QStringLiteral("usr/share/icons/hicolor/128x128/apps/cz.zenerjev.Zener.png"),
        QStringLiteral("usr/share/icons/hicolor/16x16/apps/cz.zenerjev.Zener.png"),
        QStringLiteral("usr/share/icons/hicolor/256x256/apps/cz.zenerjev.Zener.png"),
        QStringLiteral("usr/share/icons/hicolor/32x32/apps/cz.zenerjev.Zener.png"),
        QStringLiteral("usr/share/icons/hicolor/64x64/apps/cz.zenerjev.Zener.png"),
        QStringLiteral("usr/share/man/cs/man1/zener-animations.1.gz"),
        QStringLiteral("usr/share/man/cs/man1/zener.1.gz"),
        QStringLiteral("usr/share/man/man1/zener-animations.1.gz"),
        QStringLiteral("usr/share/man/man1/zener.1.gz"),
        QStringLiteral("usr/share/metainfo/cz.zenerjev.Zener.metainfo.xml"),
    };
    QCOMPARE(files, expected);
    QVERIFY(QFileInfo(installed(QStringLiteral("usr/bin/zener"))).isExecutable());
    QVERIFY(QFileInfo(installed(QStringLiteral("usr/bin/zener-animations"))).isExecutable());
}

void InstallPackageTest::iconIsTheApplicationIcon_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 32, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

void InstallPackageTest::iconIsTheApplicationIcon()
{
    QFETCH(int, size);
    const QString path = installed(
        QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
    const QImage image(path);
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());

    // From 32 up, MAINICON with each pixel a square block: its colours where it is opaque,
    // nothing where it is transparent. At 16, the icon's reduction (tested on its own in
    // tst_pictures_iconrgba).
    const pictures::Icon &icon = pictures::mainIcon();
    const std::vector<std::uint8_t> reduced = pictures::iconRgba(icon, 16);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            QRgb expected = 0;
            if (size >= 32) {
                const int ix = x / (size / 32);
                const int iy = y / (size / 32);
                const pictures::Rgb c = icon.colour(ix, iy);
                expected = icon.isTransparent(ix, iy) ? 0 : qRgba(c.r, c.g, c.b, 255);
            } else {
                const std::size_t at = (static_cast<std::size_t>(y) * 16 + x) * 4;
                expected = reduced[at + 3] == 0
                               ? 0
                               : qRgba(reduced[at], reduced[at + 1], reduced[at + 2], 255);
            }
            const QRgb pixel = image.pixel(x, y);
            const bool same = qAlpha(expected) == 0 ? qAlpha(pixel) == 0 : pixel == expected;
            if (!same)
                QFAIL(qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
    }
}

// The package is native, so its Debian changelog is changelog.gz, and its newest entry is the
// version packaged.
void InstallPackageTest::changelogOfThisVersion()
{
    const QString gz = installed(QStringLiteral("usr/share/doc/zener/changelog.gz"));
    const Run text = run(QStringLiteral("gzip"), {QStringLiteral("-dc"), gz});
    QVERIFY2(text.ok, qPrintable(text.out));
    const QString plain = m_dir.filePath(QStringLiteral("changelog"));
    QFile out(plain);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(text.out.toUtf8());
    out.close();
    const Run version =
        run(QStringLiteral("dpkg-parsechangelog"),
            {QStringLiteral("-l"), plain, QStringLiteral("-S"), QStringLiteral("Version")});
    QVERIFY2(version.ok, qPrintable(version.out));
    QCOMPARE(version.out.trimmed(), QStringLiteral(ZENER_VERSION));
    QCOMPARE(version.out.trimmed(), field(QStringLiteral("Version")));
}

// The copyright file in Debian's machine-readable format, with a copyright notice and the
// licence of LICENSE.
void InstallPackageTest::copyrightIsMachineReadable()
{
    QFile file(installed(QStringLiteral("usr/share/doc/zener/copyright")));
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY(text.startsWith(QStringLiteral(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    QVERIFY(text.contains(
        QRegularExpression(QStringLiteral("^Files: \\*$"), QRegularExpression::MultilineOption)));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("^Copyright: \\d{4} \\S"),
                                             QRegularExpression::MultilineOption)));
    QVERIFY(text.contains(QStringLiteral("\nLicense: Expat\n")));
    QVERIFY(text.contains(QStringLiteral(" Permission is hereby granted, free of charge")));
}

void InstallPackageTest::manualPages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("English")
        << QString("usr/share/man/man1/zener.1.gz")
        << QStringList{"NAME",   "zener - teaching animation", "KEYS",        "Home",    "End",
                       "Alt+F4", "QT_SCALE_FACTOR=2 zener",    "EXIT STATUS", "status 0"};
    QTest::newRow("Czech")
        << QString("usr/share/man/cs/man1/zener.1.gz")
        << QStringList{"JMÉNO",  "zener - výuková animace", "KLÁVESY",       "Home",   "End",
                       "Alt+F4", "QT_SCALE_FACTOR=2 zener", "NÁVRATOVÝ KÓD", "kódem 0"};
    QTest::newRow("English, zener-animations")
        << QString("usr/share/man/man1/zener-animations.1.gz")
        << QStringList{
               "NAME",      "DESCRIPTION", "zener-3v.gif", "zener-detail.gif", "zener-steps.gif",
               "--scale N", "EXIT STATUS"};
    QTest::newRow("Czech, zener-animations")
        << QString("usr/share/man/cs/man1/zener-animations.1.gz")
        << QStringList{"JMÉNO",           "POPIS",     "zener-3v.gif", "zener-detail.gif",
                       "zener-steps.gif", "--scale N", "NÁVRATOVÝ KÓD"};
}

// Each page renders without a warning from man, and tells what the program shows, its keys, the
// projector zoom and its exit status.
void InstallPackageTest::manualPages()
{
    QFETCH(QString, page);
    QFETCH(QStringList, texts);
    QProcess man;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    env.remove(QStringLiteral("MANPAGER"));
    env.remove(QStringLiteral("PAGER"));
    man.setProcessEnvironment(env);
    man.start(QStringLiteral("man"),
              {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
               QStringLiteral("-l"), installed(page)});
    QVERIFY(man.waitForFinished(60000));
    const QString out = QString::fromUtf8(man.readAllStandardOutput());
    const QString err = QString::fromUtf8(man.readAllStandardError());
    QCOMPARE(man.exitCode(), 0);
    QVERIFY2(err.isEmpty(), qPrintable(err));
    for (const QString &text : texts)
        QVERIFY2(out.contains(text), qPrintable(text));
}

void InstallPackageTest::startsFromItsDesktopEntry()
{
    XvfbSession &x = *xvfbSession();
    auto entry =
        desktopEntry(installed(QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId)));
    QCOMPARE(entry[QStringLiteral("Exec")], QStringLiteral("zener"));
    QCOMPARE(entry[QStringLiteral("Icon")], kAppId);
    // The window class is the application title, made from the program file's name "zener":
    // the first character as it is, the rest in lower case.
    QCOMPARE(entry[QStringLiteral("StartupWMClass")], QStringLiteral("zener"));

    // Started as a launcher does: the Exec line, found on the PATH, which here begins with the
    // scratch root's bin directory.
    const QString bin = installed(QStringLiteral("usr/bin"));
    QCOMPARE(QStandardPaths::findExecutable(entry[QStringLiteral("Exec")], {bin}),
             bin + QStringLiteral("/zener"));
    QProcessEnvironment env = x.environment();
    env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("exec ") + entry[QStringLiteral("Exec")]});
    QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));

    const auto window = x.findWindow(QStringLiteral("Zenerův jev"));
    QVERIFY2(window.has_value(), "no window titled exactly \"Zenerův jev\"");
    // The running program is the installed one.
    QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(program.processId())).canonicalFilePath(),
             QFileInfo(bin + QStringLiteral("/zener")).canonicalFilePath());
    // The desktop ties the window to its entry by the window class.
    const QStringList names = x.windowClass(*window);
    QCOMPARE(names.size(), 2);
    QCOMPARE(names.at(1), entry[QStringLiteral("StartupWMClass")]);

    QVERIFY(x.closeWindow(*window));
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// The installed zener-animations writes the three GIF files where no display is, as a teacher
// runs it from a terminal.
void InstallPackageTest::writesTheAnimations()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    const QString out = m_dir.filePath(QStringLiteral("animations"));
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(installed(QStringLiteral("usr/bin/zener-animations")), {out});
    QVERIFY(tool.waitForFinished(120000));
    const QByteArray said = tool.readAll();
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QVERIFY2(tool.exitCode() == 0, said.constData());
    QVERIFY2(said.isEmpty(), said.constData());
    for (const char *name : {"zener-3v.gif", "zener-detail.gif", "zener-steps.gif"}) {
        QFile gif(QDir(out).filePath(QString::fromLatin1(name)));
        QVERIFY2(gif.open(QIODevice::ReadOnly), name);
        QCOMPARE(gif.read(6), QByteArray("GIF89a"));
        QVERIFY2(gif.size() > 1000, name);
    }
}

ZENER_XVFB_TEST_MAIN(InstallPackageTest)
#include "tst_install_package.moc"
