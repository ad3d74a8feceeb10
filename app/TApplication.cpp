#include "TApplication.h"

#include "FormWindowAccessible.h"
#include "Pictures.h"
#include "PlatformChoice.h"
#include "ScrollBarAccessible.h"
#include "TForm.h"
#include "TGraphics.h"

#include <QAccessible>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <cstring>

TApplication *Application = nullptr;

namespace {

QtMessageHandler previousHandler = nullptr;
QByteArray programName;

// While the Qt application is being made, a failure to reach a display ends the program with
// one line instead of Qt's report and core dump; the platform plugin's chatter is held back.
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s: cannot open a window: no display could be reached%s\n",
                     programName.constData(),
                     PlatformChoice::triedDisplays(PlatformChoice::current()).c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Qt's Wayland plugin reports a failed connection with no category at all.
    if (!context.category || std::strncmp(context.category, "qt.qpa", 6) == 0 ||
        std::strcmp(context.category, "default") == 0)
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

QIcon iconFromMainIcon()
{
    const pictures::Icon &icon = pictures::mainIcon();
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const pictures::Rgb c = icon.colour(x, y);
            image.setPixel(x, y,
                           icon.isTransparent(x, y) ? qRgba(0, 0, 0, 0) : qRgb(c.r, c.g, c.b));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

QString TApplication::titleFromFileName(const QString &path)
{
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

TApplication::TApplication(int &argc, char **argv)
{
    Application = this;
    // One layout pixel is one screen pixel on every screen.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);

    const QString programPath = argc > 0 ? QString::fromLocal8Bit(argv[0]) : QString();
    m_title = titleFromFileName(programPath);
    programName = programPath.mid(programPath.lastIndexOf(QLatin1Char('/')) + 1).toLocal8Bit();
    if (programName.isEmpty())
        programName = "zener";

    // The command line is not read: Qt sees only the program's name.
    static int qtArgc = 1;
    static char *qtArgv[] = {argc > 0 ? argv[0] : const_cast<char *>("zener"), nullptr};
    // The title names the program to the desktop (the X11 window class, which the platform
    // plugin may read while the Qt application is being made); it is not appended to the
    // window captions, since no display name is set.
    QCoreApplication::setApplicationName(m_title);
    PlatformChoice::apply();
    previousHandler = qInstallMessageHandler(startupMessageHandler);
    m_qapp = std::make_unique<QApplication>(qtArgc, qtArgv);
    qInstallMessageHandler(previousHandler);

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    registerFontSubstitutes();
    QAccessible::installFactory(&ScrollBarAccessible::create);
    QAccessible::installFactory(&FormWindowAccessible::create);
    QApplication::setWindowIcon(iconFromMainIcon());
}

TApplication::~TApplication()
{
    // Windows go in the reverse order of their creation; no handler runs on the way.
    while (!m_forms.empty())
        m_forms.pop_back();
    m_qapp.reset();
    Application = nullptr;
}

void TApplication::createFormImpl(std::unique_ptr<TForm> form)
{
    TForm *created = form.get();
    m_forms.push_back(std::move(form));
    created->loadLayout();
    if (created->OnCreate)
        invoke([created] { created->OnCreate(created); });
    if (!m_mainForm)
        m_mainForm = created;
}

int TApplication::Run()
{
    if (!m_mainForm)
        return 0;
    m_mainForm->Show();
    m_qapp->exec();
    return 0;
}

void TApplication::Terminate()
{
    QCoreApplication::exit(0);
}

void TApplication::invoke(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

void TApplication::HandleException(std::exception_ptr error)
{
    QString text = QStringLiteral("An unknown error occurred.");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    if (m_reporter) {
        m_reporter(m_title, text);
        return;
    }
    QMessageBox::critical(QApplication::activeWindow(), m_title, text);
}

void invokeHandler(const std::function<void()> &handler)
{
    if (Application)
        Application->invoke(handler);
    else
        handler();
}
