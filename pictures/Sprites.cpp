#include "Pictures.h"

// Placeholder until the real drawing lands.
namespace pictures {

Picture makeElectronSprite()
{
    return Picture(12, 12);
}

Picture makeHoleSprite()
{
    return Picture(12, 12);
}

} // namespace pictures
