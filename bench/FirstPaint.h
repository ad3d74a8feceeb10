#pragma once

// For the start-up benchmark's child programs: tells the harness, through the pipe whose
// descriptor is the program's first argument, when the first window has been painted
// completely, and then ends the event loop.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdlib>

#include <unistd.h>

class FirstPaint : public QObject
{
public:
    // Watches every widget of the application from now on.
    explicit FirstPaint(int argc, char **argv) : m_fd(argc > 1 ? std::atoi(argv[1]) : -1)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // All the widgets of a window are painted in one pass of the backing store, which the
        // first paint event starts; a queued call runs when that pass, the flush included, is
        // over.
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType()) {
            m_seen = true;
            QCoreApplication::instance()->removeEventFilter(this);
            QMetaObject::invokeMethod(this, &FirstPaint::report, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void report()
    {
        if (m_fd >= 0) {
            const char painted = 'p';
            if (::write(m_fd, &painted, 1) != 1)
                std::abort();
            ::close(m_fd);
        }
        QCoreApplication::quit();
    }

    int m_fd;
    bool m_seen = false;
};
