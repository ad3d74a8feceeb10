#pragma once

// The programs a test needs beyond the build (an X server, a window manager, valgrind, the
// package tools ...), named by tests/CMakeLists.txt in the test's environment as
// ZENER_TEST_TOOLS, separated by spaces: each a program on the PATH, an absolute path to one,
// or py:MODULE for a module of the system's Python. When one is missing the test is
// reported skipped (exit status 77, its SKIP_RETURN_CODE); with ZENER_REQUIRE_TOOLS=1 in the
// environment (tools/dev test, which installs them all) a missing one fails the test instead.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

inline constexpr int kSkipExitStatus = 77;

// The tools of ZENER_TEST_TOOLS that this machine lacks.
inline QStringList missingTestTools()
{
    QStringList missing;
    const QString list = QString::fromLocal8Bit(qgetenv("ZENER_TEST_TOOLS"));
    for (const QString &tool : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool present = false;
        if (tool.startsWith(QLatin1String("py:"))) {
            QProcess python;
            python.start(QStringLiteral("/usr/bin/python3"),
                         {QStringLiteral("-c"), QStringLiteral("import ") + tool.mid(3)});
            present = python.waitForFinished(30000) &&
                      python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
        } else if (tool.startsWith(QLatin1Char('/'))) {
            present = QFileInfo(tool).isExecutable();
        } else {
            present = !QStandardPaths::findExecutable(tool).isEmpty();
        }
        if (!present)
            missing << tool;
    }
    return missing;
}

// Before a test runs: -1 when every tool it needs is there; otherwise, with the missing ones
// named on standard error, the status the test ends with (skipped, or failed when the tools are
// required).
inline int exitStatusForMissingTools()
{
    const QStringList missing = missingTestTools();
    if (missing.isEmpty())
        return -1;
    const bool required = qEnvironmentVariableIntValue("ZENER_REQUIRE_TOOLS") == 1;
    std::fprintf(stderr, "%s: this test needs %s, which %s not installed\n",
                 required ? "FAIL" : "SKIP", qPrintable(missing.join(QLatin1String(", "))),
                 missing.size() == 1 ? "is" : "are");
    return required ? EXIT_FAILURE : kSkipExitStatus;
}
