#include "Pictures.h"

// Placeholder until the real drawing lands.
namespace pictures {

Picture makePlusSign()
{
    return Picture(39, 39);
}

Picture makeMinusSign()
{
    return Picture(39, 39);
}

} // namespace pictures
