#pragma once

#include <functional>

#include "rendering/FrameSignature.h"

namespace Nimb {

class Engine;
class Graphics;

// Tells whether a frame drawn now would change what the window shows, so that a limited main
// loop draws (and presents) only frames that do: a still menu costs no drawing at all, however
// long it is left, while anything that moves, fades or answers the pointer is drawn as before.
//
// It runs the frame's clear and scene phases with the renderer writing a FrameSignature instead
// of drawing (no GPU work, no swap), and compares it with the signature of the last frame it let
// be drawn. The signature also holds the window's framebuffer size and Window::PictureLosses, so a
// frame is drawn after an expose, a resize, a restore or a switch of mode even when the scene is
// the same; and whether an overlay the renderer does not draw (the editor's) is shown: while it
// is, every frame is drawn (it runs its own frames), and once more after it goes.
class FrameWatch {
 public:
  // Finds the renderer of the engine once.
  explicit FrameWatch(Engine& engine);

  // Whether the frame would differ from the last one let through (always for the first). When it
  // answers true the caller must draw the frame next, before any step: the answer takes the
  // frame as shown.
  bool NextFrameDiffers();

  // Whether an overlay drawn outside the renderer shows now; unset: none.
  std::function<bool()> OverlayShown;

 private:
  Engine& engine;
  Graphics* graphics;  // not owned; looked up at construction; null without a renderer
  FrameSignature shown;
  FrameSignature next;
  bool anyShown = false;
};

}  // namespace Nimb
