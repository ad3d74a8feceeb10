#include "Pictures.h"

// Placeholder until the real drawing lands.
namespace pictures {

Picture makeDashStripH()
{
    return Picture(3000, 15);
}

Picture makeDashStripV()
{
    return Picture(15, 1552);
}

} // namespace pictures
