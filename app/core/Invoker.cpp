/*
 * Runs handlers and turns an escaping exception into text for the reporter, or for the host if no
 * reporter is set; with neither, the message is dropped.
 */
#include "Invoker.h"

#include "Host.h"

#include <exception>
#include <string>

namespace {

ErrorReporter reporter;
std::string errorTitle;

void report(std::string_view text)
{
    if (reporter)
        reporter(errorTitle, text);
    else if (Host *h = host())
        h->reportError(errorTitle, text);
}

} // namespace

void setErrorReporter(ErrorReporter newReporter)
{
    reporter = std::move(newReporter);
}

void setErrorTitle(std::string_view title)
{
    errorTitle = title;
}

void reportCurrentException()
{
    try {
        // Rethrows the exception in hand to sort it by type; with none in hand this ends the
        // program.
        throw;
    } catch (const std::exception &e) {
        report(e.what());
    } catch (...) {
        report("An unknown error occurred.");
    }
}

void invokeHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        reportCurrentException();
    }
}
