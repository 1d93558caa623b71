/* Stands in for a mixer from before Mix_PlayChannel was a function of its own: every other
 * function the game calls is here, so loading it fails on that one alone. Nothing is ever
 * called. */

int Mix_OpenAudioDevice(void) { return -1; }
void Mix_CloseAudio(void) {}
int Mix_AllocateChannels(void) { return 0; }
int Mix_ReserveChannels(void) { return 0; }
int Mix_GroupChannels(void) { return 0; }
int Mix_GroupOldest(void) { return -1; }
void Mix_HookMusic(void) {}
void Mix_SetPostMix(void) {}
void* Mix_QuickLoad_RAW(void) { return 0; }
void Mix_FreeChunk(void) {}
void* Mix_GetChunk(void) { return 0; }
int Mix_PlayChannelTimed(void) { return -1; }
int Mix_HaltChannel(void) { return 0; }
int Mix_Playing(void) { return 0; }
int Mix_Volume(void) { return 0; }
