/*
 * Builds and combines the 4x4 float matrices that place objects, textures and the camera. Each
 * function fills a new Mat4, which starts as all zeros, and returns it by value, so operands stay
 * unchanged and no state is shared. The arithmetic is the same for row-vector and column-vector
 * matrices; the caller must keep the two forms apart and convert with Transposed where they meet.
 */
#include "engine/Math.h"

#include <cmath>

namespace Nimb {

Mat4 Mat4::Identity() {
  Mat4 result;
  result(0, 0) = result(1, 1) = result(2, 2) = result(3, 3) = 1.0f;
  return result;
}

// The rotation is multiplied into rows already scaled, so scaling acts along the unrotated axes.
// With scale (2, 1), a quarter turn and translation (5, 0), the point (1, 0) becomes (2, 0), then
// (0, 2), then (5, 2), up to rounding.
Mat4 Mat4::AffineRowVector(Vec2 scale, float radians, Vec2 translation) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  Mat4 result;
  result(0, 0) = scale.x * c;
  result(0, 1) = scale.x * s;
  result(1, 0) = -scale.y * s;
  result(1, 1) = scale.y * c;
  // A zero here would leave row 2 empty and the matrix singular, so it could not be inverted.
  result(2, 2) = 1.0f;
  result(3, 0) = translation.x;
  result(3, 1) = translation.y;
  result(3, 3) = 1.0f;
  return result;
}

Mat4 Mat4::Transposed() const {
  Mat4 result;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) result(c, r) = (*this)(r, c);
  return result;
}

Mat4 Mat4::Inverted() const {
  // Cofactor expansion; double precision keeps the camera's small scales exact enough.
  const auto& a = m;
  // Holds the adjugate, the transposed cofactors, which still has to be divided by the
  // determinant.
  double inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Row 0 of the matrix times column 0 of the adjugate. For diag(2, 4, 1, 1), inv[0] is 4 and the
  // determinant 8, so the result's first cell is 4 / 8 = 0.5.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Mat4 result;
  // An overflowed or NaN determinant also gives the zero matrix; Mouse::Through then maps every
  // cursor point to (0, 0). Only an exact zero counts as singular, so a nearly singular matrix
  // yields very large values.
  if (det == 0.0 || !std::isfinite(det)) return result;
  for (int i = 0; i < 16; ++i) result.m[i] = static_cast<float>(inv[i] / det);
  return result;
}

// Order matters: with row vectors a acts first and then b, with column vectors b acts first.
Mat4 operator*(const Mat4& a, const Mat4& b) {
  Mat4 result;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a(r, k) * b(k, c);
      result(r, c) = sum;
    }
  return result;
}

}  // namespace Nimb
