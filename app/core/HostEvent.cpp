#include "HostEvent.h"

#include "TForm.h"

HostEvent::~HostEvent()
{
    // Never below none: a modal wait left by an error on the page, whose stack unwinds without
    // destructors, does not resume the depth.
    if (s_depth > 0 && --s_depth == 0)
        TForm::paintMarkedScenes();
}

int HostEvent::suspend()
{
    const int depth = s_depth;
    s_depth = 0;
    return depth;
}
