#include "Pictures.h"

// Placeholder until the real drawing lands.
namespace pictures {

Picture makeCircuitPicture()
{
    return Picture(190, 176);
}

} // namespace pictures
