#include "editor/EditorView.h"

#include <algorithm>
#include <cmath>

#include "platform/DesignResolution.h"

namespace Nimb {

void EditorView::Unlock() { camera->FollowPlayer = false; }

void EditorView::ZoomAt(Vec2 picture, float notches) {
  if (!camera || notches == 0.0f || !std::isfinite(notches)) return;
  Unlock();
  // A new zoom starts wherever the last one was left by something else (a pan, a frame, the keys,
  // the pointer moved).
  const bool goingOn = anchor.Valid && anchor.Picture == picture && anchor.LeftPosition == camera->Position &&
                       anchor.LeftZoom == camera->Zoom;
  if (!goingOn) {
    anchor = Anchor{};
    anchor.Valid = true;
    anchor.Picture = picture;
    anchor.World = camera->WorldAt(picture);
    anchor.StartPosition = camera->Position;
    anchor.StartZoom = camera->Zoom;
  }
  const float total = anchor.Notches + notches;
  // The zoom is worked out from where this one started, never step on step, so that coming back
  // to the same number of notches gives back the same view.
  const float zoom = anchor.StartZoom * std::exp2(-total / NotchesPerDoubling);
  const bool outside = zoom < MinZoom || zoom > MaxZoom;
  const bool fartherOut = (zoom < MinZoom && zoom < camera->Zoom) || (zoom > MaxZoom && zoom > camera->Zoom);
  if (outside && fartherOut) return;
  anchor.Notches = total;
  if (total == 0.0f) {
    camera->Zoom = anchor.StartZoom;
    camera->Position = anchor.StartPosition;
  } else {
    camera->Zoom = zoom;
    // The pointer's place in the view (-1 to 1 on each axis) shows the same world point.
    const Vec2 half = camera->HalfView(zoom);
    const float nx = 2.0f * picture.x / static_cast<float>(DesignWidth) - 1.0f;
    const float ny = 1.0f - 2.0f * picture.y / static_cast<float>(DesignHeight);
    camera->Position = {anchor.World.x - nx * half.x, anchor.World.y - ny * half.y};
  }
  camera->RebuildView();
  anchor.LeftPosition = camera->Position;
  anchor.LeftZoom = camera->Zoom;
}

void EditorView::Frame(Vec2 centre, Vec2 halfSize) {
  if (!camera) return;
  Unlock();
  anchor.Valid = false;
  camera->Position = centre;
  const Vec2 atOne = camera->HalfView(1.0f);
  if (atOne.x > 0.0f && atOne.y > 0.0f) {
    const float needed =
        FrameMargin * std::max(std::fabs(halfSize.x) / atOne.x, std::fabs(halfSize.y) / atOne.y);
    if (needed > camera->Zoom) camera->Zoom = std::min(needed, MaxZoom);
  }
  camera->RebuildView();
}

}  // namespace Nimb
