#pragma once
// The question a desktop editor asks when its window is closed with unsaved
// work: quit and lose it, or go on.
#include <SDL.h>

namespace mode13 {

// True when the user chose to quit. A dialog that cannot be shown keeps the
// work: the program goes on (Esc still quits).
bool ConfirmCloseWithUnsavedWork(SDL_Window* parent);

}  // namespace mode13
