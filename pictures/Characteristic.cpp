#include "Pictures.h"

// Placeholder until the real drawing lands.
namespace pictures {

Picture makeCharacteristic(int)
{
    return Picture(196, 177);
}

} // namespace pictures
