#pragma once

#include "objects/IComponent.h"

namespace Nimb {

class Graphics;

// Makes an object visible. (Drawing arrives with the renderer.)
class Sprite : public IComponent {
 public:
  static constexpr ComponentType Kind = SpriteKind;

  Sprite() : IComponent("Sprite") {}
  std::int32_t GetType() override { return Kind; }
  void Read(const rapidjson::Value&) override {}
  IComponent* Clone() override { return new Sprite(); }
  void Write(JsonWriter&) override {}

  void Draw(Graphics&) {}
};

}  // namespace Nimb
