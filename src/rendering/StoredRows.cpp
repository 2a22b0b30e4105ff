#include "rendering/StoredRows.h"

#include <cstdlib>
#include <cstring>
#include <utility>

namespace Nimb {

StoredRows StoredRows::Whole(const DecodedPicture& picture) {
  const auto height = static_cast<std::uint32_t>(picture.Height > 0 ? picture.Height : 0);
  return StoredRows{0, height, height};
}

StoredRows StoredRows::CutClearRows(DecodedPicture& picture, PictureOpaqueRows& rows) {
  StoredRows stored = Whole(picture);
  const std::uint32_t height = stored.Height;
  if (!picture.Rgba || picture.Width <= 0 || height == 0) return stored;
  // A picture clear throughout keeps its rows: there is nothing to place the cut by.
  if (rows.ClearAbove >= height || rows.ClearAbove + rows.ClearBelow >= height) return stored;
  // One clear row stays on each cut side, so the rows a pixel next to what shows reads are kept.
  const std::uint32_t above = rows.ClearAbove > 1 ? rows.ClearAbove - 1 : 0;
  const std::uint32_t below = rows.ClearBelow > 1 ? rows.ClearBelow - 1 : 0;
  if (above + below < MinCutRows) return stored;

  const std::size_t rowBytes = static_cast<std::size_t>(picture.Width) * 4;
  const std::uint32_t kept = height - above - below;
  std::uint8_t* pixels = picture.Rgba.get();
  std::memmove(pixels, pixels + above * rowBytes, kept * rowBytes);
  // Shrinking gives the rows back (a large picture's block is mapped on its own); should it fail,
  // the larger block keeps serving.
  auto deleter = picture.Rgba.get_deleter();
  std::uint8_t* held = picture.Rgba.release();
  if (void* smaller = std::realloc(held, kept * rowBytes)) held = static_cast<std::uint8_t*>(smaller);
  picture.Rgba = std::unique_ptr<std::uint8_t[], void (*)(void*)>(held, deleter);
  picture.Height = static_cast<int>(kept);

  rows.ClearAbove -= above;
  rows.ClearBelow -= below;
  if (rows.End > rows.First) {
    rows.First -= above;
    rows.End -= above;
  } else {
    rows.First = rows.End = 0;
  }
  stored.First = above;
  stored.End = height - below;
  return stored;
}

void StoredRows::FitQuad(Mat4& objectMatrix, Mat4& textureMatrix) const {
  if (!IsCut() || Kept() == 0 || Height == 0) return;
  const float height = static_cast<float>(Height);
  const float kept = static_cast<float>(Kept());
  // The picture's rows the quad covers, from its top: a cut side starts in the middle of its
  // kept clear row, where a sample reads that row alone.
  const float top = First > 0 ? static_cast<float>(First) + 0.5f : 0.0f;
  const float bottom = End < Height ? static_cast<float>(End) - 0.5f : height;
  // The quad's y runs from ½ at its top edge to −½ at its bottom edge.
  const float yTop = 0.5f - top / height, yBottom = 0.5f - bottom / height;
  const float scale = yTop - yBottom, shift = 0.5f * (yTop + yBottom);
  for (int row = 0; row < 4; ++row) {
    objectMatrix(row, 3) += shift * objectMatrix(row, 1);
    objectMatrix(row, 1) *= scale;
  }
  textureMatrix(1, 1) = (bottom - top) / kept;
  textureMatrix(3, 1) = (top - static_cast<float>(First)) / kept;
}

}  // namespace Nimb
