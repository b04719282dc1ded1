// A self-destruct timer: removes its object a number of whole seconds after it starts.
#include "level/DestroyMe.h"

#include "platform/World.h"

namespace level {

void DestroyMe::start() {
    if (destroySeconds <= 0) destroySeconds = 1;
    world().destroy(object(), static_cast<float>(destroySeconds));
}

} // namespace level
