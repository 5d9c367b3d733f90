/*
 * Reads the running engine's clock anew on each call; with no engine running, Current() aborts.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

float Time::Delta() { return Engine::Current().Clock().Delta(); }
double Time::Now() { return Engine::Current().Clock().Now(); }
std::uint64_t Time::Frame() { return Engine::Current().Clock().Frame(); }

}  // namespace engine
