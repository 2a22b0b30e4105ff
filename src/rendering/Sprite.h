#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Math.h"
#include "objects/IComponent.h"
#include "rendering/SpriteDrawData.h"

namespace Nimb {

class Camera;
class Graphics;
class ResourceManager;
class SpriteSource;
class HudState;

// Makes an object visible: one frame of a named sprite source at the object's Transform, with an
// opacity. With Text set it draws one sheet frame per character instead ("0" is frame 0); on the
// object named "HealthDisplay" it draws one icon per health point, and on the object named
// "CollectibleTotal" (with no Text) the current level's collectible total, laid out as a text.
// Pictures with a parallax strength below 1 scroll with the camera.
class Sprite : public IComponent {
 public:
  static constexpr ComponentType Kind = SpriteKind;
  // The HUD object that shows the HUD state's MaxCollectibles.

  Sprite();

  std::int32_t GetType() override { return Kind; }
  // Nothing to step: the time step handed to the shaders is the object's (GameObject::StepTime).
  void Update(float) final {}
  bool HasStep() const final { return false; }
  // Same source, text and alpha; frame 0 and a fresh draw record.
  IComponent* Clone() override;
  // Read in the order "SpriteSource", "FrameIndex" (a negative value is ignored), "Alpha" (not
  // range-checked), "Text"; written as "FrameIndex", "Alpha", "Text", "SpriteSource", where a sprite
  // of an object named "Collectible" is saved with alpha 1 (it may be hidden in play).
  const FieldTable* Fields() override;

  // Draws the owning object: one DrawSprite per frame, character or health icon. Draws nothing
  // without a Transform or when the source name resolves to nothing.
  void Draw(Graphics& graphics) override;

  void SetSpriteSource(const std::string& name) { SpriteSource = name; }
  void SetText(const std::string& text) { Text = text; }
  void SetAlpha(float value) { Alpha = value; }

  // The debug outline of a box collider: scale 2 × dimensions, centred at offset + translation,
  // column-vector form. All world units.
  static Mat4 OutlineMatrix(Vec2 dimensions, Vec2 offset, Vec2 translation);
  // The picture's horizontal scroll, in sheet widths, for a camera at cameraX (world units) and a
  // parallax strength below 1.
  static float ParallaxOffset(float cameraX, float strength);

  // The characters Draw lays out one frame each: Text, or on the "CollectibleTotal" object without
  // Text the HUD state's MaxCollectibles in decimal; empty when it draws icons or one frame.
  std::string ShownText() const;
  // The font-sheet frame of a character in text mode, through the sheet's character map: frames 80
  // to 84 for the punctuation below "0" (". , ' - !"), the empty frame 85 for a space, 86 for ":"
  // and 87 for "?"; every other character its code - 48 ("0" is frame 0, "~" frame 78). Other
  // characters below "0" give frames past the sheet, as they always did.
  static std::uint32_t TextFrame(char c);

  // The record as the last draw left it (for the editor and tests).
  const SpriteDrawData& DrawRecord() const { return record; }

  Camera* CameraSystem = nullptr;        // not owned; looked up at construction
  ResourceManager* Resources = nullptr;  // not owned; looked up at construction
  HudState* Hud = nullptr;               // not owned; looked up at construction; health and total shown
  std::uint32_t FrameIndex = 0;          // frame of the sheet to show
  std::int32_t MeshKind = 0;             // the unit quad
  std::string Text;                      // when not empty, drawn instead of one frame
  std::string SpriteSource;              // name of the sprite source
  float Alpha = 1.0f;                    // 0 invisible, 1 as the picture

 private:
  // Whether the sprite draws one quad at its Transform (no text, no row of icons).
  bool DrawsOneQuad() const;
  // Draws frame record.frameIndex of `source` on the quad the record's object matrix places.
  void DrawPlaced(Graphics& graphics, const Nimb::SpriteSource& source);

  // Next to the fields above: a sprite wholly outside the view reads only these and its
  // Transform.
  // The source of `resolvedName`, asked of the cache once rather than at every draw; holding it
  // also tells the cache that it is in use. Asked again when the name changes, and at every draw
  // while the name finds nothing.
  std::shared_ptr<Nimb::SpriteSource> resolved;
  std::string resolvedName;
  SpriteDrawData record;
};

}  // namespace Nimb
