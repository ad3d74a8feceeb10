#include "Pictures.h"

// Placeholder until the real drawing lands.
namespace pictures {

Picture makeJunctionDetail()
{
    return Picture(345, 333);
}

Picture makeJunctionDetailArrow()
{
    return Picture(345, 333);
}

} // namespace pictures
