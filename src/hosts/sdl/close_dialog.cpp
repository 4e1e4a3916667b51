/*
 * Asks through SDL's message box, which blocks until it is answered, and turns the chosen button's
 * id into a yes or no.
 */
#include "hosts/sdl/close_dialog.h"

#include <cstdio>

namespace mode13 {
namespace {

constexpr int kQuit = 1;
constexpr int kCancel = 0;

}  // namespace

bool ConfirmCloseWithUnsavedWork(SDL_Window* parent) {
  // Return and Escape both keep the work: losing it takes a deliberate choice.
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kCancel,
       "Cancel"},
      {0, kQuit, "Quit"},
  };
  const SDL_MessageBoxData box{
      SDL_MESSAGEBOX_WARNING,
      parent,
      "mode13",
      "The picture or a user palette has changes that are not saved.\n"
      "Quit and lose them?",
      SDL_arraysize(buttons),
      buttons,
      nullptr,
  };
  // Starts as Cancel, and only an exact kQuit counts as yes, so a dialog that ends without a
  // button chosen keeps the work.
  int chosen = kCancel;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) {
    std::fprintf(stderr, "mode13: cannot ask before closing (%s); Esc quits\n", SDL_GetError());
    return false;
  }
  return chosen == kQuit;
}

}  // namespace mode13
