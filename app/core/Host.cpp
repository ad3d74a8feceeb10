/*
 * Keeps one plain pointer to the host, null until setHost.
 */
#include "Host.h"

namespace {
Host *currentHost = nullptr;
}

void setHost(Host *host)
{
    currentHost = host;
}

Host *host()
{
    return currentHost;
}
