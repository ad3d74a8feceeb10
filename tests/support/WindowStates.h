#pragma once

// What the window manager of an XvfbSession says of client windows, read from their ICCCM and
// EWMH properties with xprop: the state (normal or minimised), the window it is a transient
// for, its type, its stacking among the other clients, and the active one; and the minimise
// request that a window's title-bar button makes.

#include "XvfbSession.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

class WindowStates
{
public:
    explicit WindowStates(const XvfbSession &session) : m_x(session) {}

    // WM_STATE as the window manager last set it: "Normal", "Iconic", or empty when the window
    // is withdrawn (closed) or gone.
    QString wmState(qulonglong window) const
    {
        const auto out = property(window, "WM_STATE");
        const QRegularExpression re(QStringLiteral("window state:\\s*(\\w+)"));
        const auto m = out ? re.match(*out) : QRegularExpressionMatch();
        return m.hasMatch() && m.captured(1) != QLatin1String("Withdrawn") ? m.captured(1)
                                                                           : QString();
    }

    // Minimised: hidden by the window manager, not on the screen. A shaded window, of which
    // only the title bar shows, is in the Iconic state too, but not hidden.
    bool isMinimised(qulonglong window) const
    {
        const auto out = property(window, "WM_STATE", "_NET_WM_STATE");
        return out && out->contains(QLatin1String("window state: Iconic")) &&
               out->contains(QLatin1String("_NET_WM_STATE_HIDDEN"));
    }
    // On the screen as a whole window, neither minimised nor shaded.
    bool isNormal(qulonglong window) const { return wmState(window) == QLatin1String("Normal"); }

    // The atoms of _NET_WM_STATE, without their prefix: "MODAL", "HIDDEN", "SHADED" ...
    QStringList netWmState(qulonglong window) const
    {
        return atoms(window, "_NET_WM_STATE", QStringLiteral("_NET_WM_STATE_"));
    }

    // The atoms of _NET_WM_WINDOW_TYPE, without their prefix, most preferred first.
    QStringList windowType(qulonglong window) const
    {
        return atoms(window, "_NET_WM_WINDOW_TYPE", QStringLiteral("_NET_WM_WINDOW_TYPE_"));
    }

    // The window that WM_TRANSIENT_FOR names, if any.
    std::optional<qulonglong> transientFor(qulonglong window) const
    {
        const auto ids = windowIds(property(window, "WM_TRANSIENT_FOR"));
        return ids.isEmpty() ? std::nullopt : std::optional<qulonglong>(ids.first());
    }

    // The managed windows from bottom to top (_NET_CLIENT_LIST_STACKING).
    QList<qulonglong> stacking() const
    {
        return windowIds(
            m_x.runTool(QStringLiteral("xprop"),
                        {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")}));
    }

    // Whether `upper` is stacked above `lower`; false when either is not managed.
    bool isAbove(qulonglong upper, qulonglong lower) const
    {
        const QList<qulonglong> order = stacking();
        const qsizetype u = order.indexOf(upper);
        const qsizetype l = order.indexOf(lower);
        return u >= 0 && l >= 0 && u > l;
    }

    std::optional<qulonglong> activeWindow() const
    {
        const auto ids =
            windowIds(m_x.runTool(QStringLiteral("xprop"),
                                  {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")}));
        return ids.isEmpty() ? std::nullopt : std::optional<qulonglong>(ids.first());
    }

    // Asks the window manager to minimise a window, as its title-bar button does: the ICCCM
    // WM_CHANGE_STATE client message with IconicState (xdotool windowminimize).
    bool requestMinimise(qulonglong window) const
    {
        return m_x.xdotool({QStringLiteral("windowminimize"), QString::number(window)});
    }

    // Asks the window manager to activate a window, as a task bar or Alt+Tab does
    // (_NET_ACTIVE_WINDOW), which restores a minimised one.
    bool requestActivate(qulonglong window) const
    {
        return m_x.xdotool({QStringLiteral("windowactivate"), QString::number(window)});
    }

private:
    // xprop's lines for the properties named, read in one run.
    template <class... Names>
    std::optional<QString> property(qulonglong window, const Names *...names) const
    {
        return m_x.runTool(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                     QLatin1String(names)...});
    }

    QStringList atoms(qulonglong window, const char *name, const QString &prefix) const
    {
        const auto out = property(window, name);
        QStringList names;
        if (!out || !out->contains(QLatin1Char('=')))
            return names;
        for (QString atom : out->section(QLatin1Char('='), 1).split(QLatin1Char(','))) {
            atom = atom.trimmed();
            if (atom.startsWith(prefix))
                names << atom.mid(prefix.size());
            else if (!atom.isEmpty())
                names << atom;
        }
        return names;
    }

    // The window ids ("0x400006") in xprop's output, in order.
    static QList<qulonglong> windowIds(const std::optional<QString> &out)
    {
        QList<qulonglong> ids;
        if (!out)
            return ids;
        const QRegularExpression re(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = re.globalMatch(out->section(QLatin1Char('#'), 1)); it.hasNext();)
            ids << it.next().captured(0).toULongLong(nullptr, 16);
        return ids;
    }

    const XvfbSession &m_x;
};
