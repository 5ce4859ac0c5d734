// On the desktop the real screen is SDL's.
#include "backend/backend.h"

namespace platform {

const BackendHooks& ScreenBackend = SdlBackend;

}  // namespace platform
