#include "rendering/Sprite.h"

#include <algorithm>

#include <rapidjson/document.h>

#include <cmath>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "objects/GameNames.h"
#include "rendering/Camera.h"
#include "objects/ComponentRegistry.h"
#include "objects/FieldTable.h"
#include "objects/CollisionComponent.h"
#include "objects/GameObject.h"
#include "objects/Transform.h"
#include "rendering/Graphics.h"
#include "rendering/QuadMeshCache.h"
#include "rendering/ResourceManager.h"
#include "rendering/SpriteSource.h"
#include "scenes/HudState.h"

namespace Nimb {

NIMB_REGISTER_COMPONENT(Sprite, "Sprite")

namespace {
constexpr float AlphaStep = 0.05f;
constexpr char DigitZero = '0';
// The character map of the font sheets' sixth row, frame by frame from PunctuationFirstFrame: the
// punctuation below "0", an empty cell for a space, then a colon and a question mark of the
// row's own (the first five rows keep theirs at code - 48 for any frame shown by number).
constexpr char SheetPunctuation[] = ".,'-! :?";
constexpr std::uint32_t PunctuationFirstFrame = 80;

// Moves a column-vector matrix `distance` world units along x (adds distance × row 3 to row 0).
void ShiftRight(Mat4& matrix, float distance) {
  for (int c = 0; c < 4; ++c) matrix(0, c) += distance * matrix(3, c);
}
}  // namespace

Sprite::Sprite()
    : IComponent("Sprite"),
      CameraSystem(Engine::Instance().Get<Camera>()),
      Resources(Engine::Instance().Get<ResourceManager>()),
      Hud(Engine::Instance().Get<HudState>()) {}

const FieldTable* Sprite::Fields() {
  static const FieldTable table =
      FieldsOf<Sprite>("Sprite")
          .Add("FrameIndex", &Sprite::FrameIndex)
          .NotCloned()
          .Panel("Frame Index")
          .Add("Alpha", &Sprite::Alpha)
          .SavedAs([](const Sprite& s) {
            return s.Owner && s.Owner->Name == Names::CollectibleObject ? 1.0f : s.Alpha;
          })
          .Panel("Alpha")
          .Note("NOTE: Alpha must be between 0.0 and 1.0!")
          .StepRow(AlphaStep, "+Alpha", "-Alpha")
          .Add("Text", &Sprite::Text)
          .Add("SpriteSource", &Sprite::SpriteSource)
          .Panel("SpriteSource")
          .ReadOrder({"SpriteSource", "FrameIndex", "Alpha", "Text"});
  return &table;
}

IComponent* Sprite::Clone() {
  auto* copy = new Sprite();
  Fields()->Copy(*this, *copy);
  copy->Resources = Resources;
  copy->CameraSystem = CameraSystem;
  return copy;
}

Mat4 Sprite::OutlineMatrix(Vec2 dimensions, Vec2 offset, Vec2 translation) {
  return Mat4::AffineRowVector({2.0f * dimensions.x, 2.0f * dimensions.y}, 0.0f, offset + translation)
      .Transposed();
}

float Sprite::ParallaxOffset(float cameraX, float strength) {
  const float travelled = cameraX * strength;
  const float scaled = static_cast<float>(static_cast<double>(travelled) * 0.0001);
  return std::fmod(scaled, 1.0f);
}

bool Sprite::DrawsOneQuad() const {
  // Compared as views: their lengths first, without measuring the names at every draw.
  const std::string_view name = Owner->Name;
  return Text.empty() && name != std::string_view(Names::CollectibleTotal) &&
         name != std::string_view(Names::HealthDisplay);
}

void Sprite::Draw(Graphics& graphics) {
  Transform* transform = Owner ? Owner->GetComponentAs<Transform>() : nullptr;
  if (!transform || !Resources) return;  // nothing to place it by
  if (!resolved || resolvedName != SpriteSource) {
    resolved = Resources->GetSpriteSource(SpriteSource);
    resolvedName = SpriteSource;
  }
  const Nimb::SpriteSource* source = resolved.get();
  if (!source) return;
  // Left out before anything of it is written down: most sprites of a large level lie outside
  // the view.
  if (DrawsOneQuad() && graphics.LeavesOut(transform->GetMatrix())) return;

  record.objectMatrix = transform->GetMatrix();
  record.alpha = Alpha;
  record.vertexBuffer = GetQuadMesh(MeshKind);
  // Debug Draw outlines the collider's box, or the picture's square for an object without one.
  if (graphics.DebugDraw) {
    Vec2 half{0.5f * transform->Scale.x, 0.5f * transform->Scale.y}, offset{0.0f, 0.0f};
    if (const auto* collider = Owner->GetComponentAs<CollisionComponent>())
      collider->OutlineBox(half, offset);
    record.outlineMatrix = OutlineMatrix(half, offset, transform->Translation);
  }

  if (const std::string shown = ShownText(); !shown.empty()) {
    const float advance = 0.5f * transform->Scale.x;
    for (char c : shown) {
      record.frameIndex = TextFrame(c);
      DrawPlaced(graphics, *source);
      ShiftRight(record.objectMatrix, advance);
    }
    return;
  }

  if (Owner->Name == Names::HealthDisplay) {
    // A negative health shows no icons (read as unsigned it would ask for four billion draws).
    // Lost points show frame 0, the empty heart, up to the full health.
    const std::int32_t health = Hud ? Hud->ShownHealth : 0;
    const std::int32_t row = Hud ? std::max(health, Hud->ShownMaxHealth) : 0;
    for (std::int32_t i = 1; i <= row; ++i) {
      record.frameIndex = i <= health ? static_cast<std::uint32_t>(i) : 0u;
      DrawPlaced(graphics, *source);
      ShiftRight(record.objectMatrix, transform->Scale.x);
    }
    return;
  }

  record.frameIndex = FrameIndex;
  source->ApplyFrame(record);
  record.timeStep = Owner->StepTime();
  const float strength = Owner->ParallaxStrength;
  if (strength < 1.0f) {
    const float cameraX = CameraSystem ? CameraSystem->Position.x : 0.0f;
    const Mat4 scroll = Mat4::AffineRowVector({1.0f, 1.0f}, 0.0f, {ParallaxOffset(cameraX, strength), 0.0f});
    record.textureMatrix = record.textureMatrix * scroll;
  }
  graphics.DrawSprite(record);
}

void Sprite::DrawPlaced(Graphics& graphics, const Nimb::SpriteSource& source) {
  source.ApplyFrame(record);
  record.timeStep = Owner->StepTime();
  graphics.DrawSprite(record);
}

std::uint32_t Sprite::TextFrame(char c) {
  for (std::uint32_t i = 0; SheetPunctuation[i] != '\0'; ++i)
    if (SheetPunctuation[i] == c) return PunctuationFirstFrame + i;
  // The character's code as the platform's char holds it, so bytes above 127 count from below 0.
  return static_cast<std::uint32_t>(static_cast<int>(c)) - DigitZero;
}

std::string Sprite::ShownText() const {
  if (!Text.empty()) return Text;
  // Read at every draw, so the HUD always shows the total of the level that is current.
  if (Owner && Owner->Name == Names::CollectibleTotal) return std::to_string(Hud ? Hud->MaxCollectibles : 0);
  return {};
}

}  // namespace Nimb
