#pragma once

#include <functional>
#include <string_view>

// Calls every handler the scene raises. An exception escaping a handler stops only that
// handler: it is handed to the reporter (by default the host's error message, titled with the
// application title) and the event loop goes on.
using ErrorReporter = std::function<void(std::string_view title, std::string_view text)>;

void invokeHandler(const std::function<void()> &handler);

// The reporter used while it is set; an empty one restores the default.
void setErrorReporter(ErrorReporter reporter);
// The title the default reporter gives its message (the application title).
void setErrorTitle(std::string_view title);
// Reports the exception in hand (call from a catch block) as invokeHandler does.
void reportCurrentException();
