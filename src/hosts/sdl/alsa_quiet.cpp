/*
 * Swaps ALSA's error printer for a handler that does nothing; builds without MODE13_HAVE_ALSA get
 * an empty function.
 */
#include "hosts/sdl/alsa_quiet.h"

#ifdef MODE13_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace mode13 {

#ifdef MODE13_HAVE_ALSA
namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
  snd_lib_error_set_handler(&IgnoreAlsaError);
}
#else
void QuietAlsaErrors() {}
#endif

}  // namespace mode13
