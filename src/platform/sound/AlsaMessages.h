#pragma once

// ALSA's library writes its own errors to standard error: on a machine with
// neither a sound server nor a sound card, a dozen lines ("cannot find card
// '0'", "Unknown PCM default") for every device the sound library tries, at
// every cue. The game says once that it has no sound, so they are silenced
// before the sound library first starts: ALSA's handler is process-wide, and
// the library loads the same libasound.
void silenceAlsaMessages();
