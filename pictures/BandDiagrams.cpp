#include "Pictures.h"

// Placeholder until the real drawing lands.
namespace pictures {

Picture makeBandDiagram(int)
{
    return Picture(866, 386);
}

} // namespace pictures
