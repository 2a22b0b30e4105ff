#pragma once
// Small value types shared by the whole engine: 2D vectors and 4x4 matrices of 32-bit floats.

#include <array>

namespace Nimb {

// A pair of 32-bit floats. World units have y growing upwards.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
  constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
  constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
  constexpr bool operator==(const Vec2&) const = default;
};

// Sixteen floats stored row after row: M(r, c) is m[r * 4 + c].
// Object and camera matrices use column-vector form (translation in column 3),
// texture matrices row-vector form (translation in row 3).
struct Mat4 {
  std::array<float, 16> m{};

  float& operator()(int row, int col) { return m[row * 4 + col]; }
  float operator()(int row, int col) const { return m[row * 4 + col]; }
  bool operator==(const Mat4&) const = default;

  static Mat4 Identity();
  static Mat4 Zero() { return Mat4{}; }
  // Row-vector affine transform: scale (sx, sy, 1), rotate by radians about z, then translate.
  static Mat4 AffineRowVector(Vec2 scale, float radians, Vec2 translation);

  Mat4 Transposed() const;
  // Inverse of a general 4x4 matrix; returns the zero matrix when it is singular.
  Mat4 Inverted() const;
};

// a * b, both in the same storage order.
Mat4 operator*(const Mat4& a, const Mat4& b);

}  // namespace Nimb
