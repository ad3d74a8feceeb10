#include "Pictures.h"

// Placeholder until the real drawing lands.
namespace pictures {

Icon makeMainIcon()
{
    return Icon{32, 32, std::vector<std::uint8_t>(1024, 11), std::vector<bool>(1024, false)};
}

} // namespace pictures
