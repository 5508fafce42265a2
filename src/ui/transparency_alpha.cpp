#include "ui/transparency_alpha.h"

#include <cstdint>

namespace rovan {

int TransparencyAlpha(int percent) {
    // Integer division truncates toward zero, as trunc() does.
    return static_cast<int>((100 - std::int64_t{percent}) * 255 / 100);
}

} // namespace rovan
