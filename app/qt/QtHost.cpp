#include "QtHost.h"

#include "ButtonWidget.h"
#include "ClientSurface.h"
#include "FormWindow.h"
#include "FormWindowAccessible.h"
#include "PlatformChoice.h"
#include "QtFonts.h"
#include "QtPeers.h"
#include "ScrollBarAccessible.h"
#include "ScrollBarWidget.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"
#include "TPanel.h"
#include "TScrollBar.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QtMessageHandler previousHandler = nullptr;
QByteArray programName;
bool displayUnreachable = false;
QString pluginProblem; // what the platform plugin loader first said went wrong

// While the Qt application is being made, a fatal failure ends the program with one line that
// says what failed, instead of Qt's report and a core dump; the platform plugin's chatter is
// held back, but noted: it says whether no display could be reached. Qt's Wayland plugin
// reports a failed connection with no category at all.
void startupMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const bool fromPlatform = !context.category ||
                              std::strncmp(context.category, "qt.qpa", 6) == 0 ||
                              std::strcmp(context.category, "default") == 0;
    if (fromPlatform && (text.contains(QLatin1String("connect to display"), Qt::CaseInsensitive) ||
                         text.contains(QLatin1String("wl_display"), Qt::CaseInsensitive)))
        displayUnreachable = true;
    if (fromPlatform && pluginProblem.isEmpty() &&
        text.contains(QLatin1String("platform plugin"), Qt::CaseInsensitive))
        pluginProblem = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    if (type == QtFatalMsg) {
        if (displayUnreachable) {
            std::fprintf(stderr, "%s: cannot open a window: no display could be reached%s\n",
                         programName.constData(),
                         PlatformChoice::triedDisplays(PlatformChoice::current()).c_str());
        } else {
            // Qt's own words, first line only: the plugin loader's if it spoke.
            const QString first = !pluginProblem.isEmpty()
                                      ? pluginProblem
                                      : text.section(QLatin1Char('\n'), 0, 0).trimmed();
            std::fprintf(stderr, "%s: cannot open a window: %s\n", programName.constData(),
                         first.toLocal8Bit().constData());
        }
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (fromPlatform)
        return;
    if (previousHandler)
        previousHandler(type, context, text);
}

QIcon iconFrom(const ApplicationIcon &icon)
{
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() < std::size_t(icon.width) * std::size_t(icon.height) * 4)
        return {};
    const QImage image(icon.rgba.data(), icon.width, icon.height, icon.width * 4,
                       QImage::Format_RGBA8888);
    return QIcon(QPixmap::fromImage(image.copy()));
}

// The client area that a new control of `parent` lies in.
QWidget *hostWidget(TWinControl &parent)
{
    return clientWidgetOf(&parent);
}

} // namespace

TextMetrics QtTextMeasure::measure(std::string_view caption, const TFontDef &font) const
{
    return measureText(fontToQFont(font), text(caption));
}

QtHost::QtHost(int argc, char **argv) : m_programPath(argc > 0 ? argv[0] : "zener")
{
    setHost(this);
    // One layout pixel is one screen pixel on every screen.
    if (!qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

QtHost::~QtHost()
{
    m_qapp.reset();
    setHost(nullptr);
}

void QtHost::setApplication(std::string_view title, const ApplicationIcon &icon)
{
    if (!QCoreApplication::instance()) {
        const QString programPath = QString::fromLocal8Bit(m_programPath);
        programName = programPath.mid(programPath.lastIndexOf(QLatin1Char('/')) + 1).toLocal8Bit();
        if (programName.isEmpty())
            programName = "zener";
        // The title names the program to the desktop (the X11 window class, which the platform
        // plugin may read while the Qt application is being made); it is not appended to the
        // window captions, since no display name is set.
        QCoreApplication::setApplicationName(text(title));
        // The command line is not read: Qt sees only the program's name.
        static int qtArgc = 1;
        static char *qtArgv[] = {m_programPath.data(), nullptr};
        PlatformChoice::apply();
        previousHandler = qInstallMessageHandler(startupMessageHandler);
        m_qapp = std::make_unique<QApplication>(qtArgc, qtArgv);
        qInstallMessageHandler(previousHandler);
    } else {
        QCoreApplication::setApplicationName(text(title));
    }

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setQuitOnLastWindowClosed(false);
    registerFontSubstitutes();
    QAccessible::installFactory(&ScrollBarAccessible::create);
    QAccessible::installFactory(&FormWindowAccessible::create);
    QApplication::setWindowIcon(iconFrom(icon));
}

std::unique_ptr<FormPeer> QtHost::createForm(TForm &form)
{
    return std::make_unique<QtFormPeer>(form);
}

std::unique_ptr<ControlPeer> QtHost::createPanel(TPanel &panel, TWinControl &parent)
{
    return std::make_unique<QtControlPeer>(new ClientSurface(&panel, hostWidget(parent)));
}

std::unique_ptr<ButtonPeer> QtHost::createButton(TButton &button, TWinControl &parent)
{
    return std::make_unique<QtButtonPeer>(new ButtonWidget(&button, hostWidget(parent)));
}

std::unique_ptr<ScrollBarPeer> QtHost::createScrollBar(TScrollBar &bar, TWinControl &parent)
{
    return std::make_unique<QtScrollBarPeer>(new ScrollBarWidget(&bar, hostWidget(parent)));
}

void QtHost::runEventLoop()
{
    QApplication::exec();
}

void QtHost::quit()
{
    QCoreApplication::exit(0);
}

void QtHost::reportError(std::string_view title, std::string_view message)
{
    QMessageBox::critical(QApplication::activeWindow(), text(title), text(message));
}
