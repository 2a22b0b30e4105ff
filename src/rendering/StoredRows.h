#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "platform/GpuTextureLoader.h"

namespace Nimb {

// The rows of a sheet's picture that its texture holds, [First, End) of the Height the picture
// has. A sheet of one row of frames keeps neither the whole rows of alpha 0 above what shows nor
// those below it, but for the one next to what shows on each side: no sample of a drawn pixel
// falls beyond it, so the sheet is drawn over the rows its texture holds and shows as before.
class StoredRows {
 public:
  // The whole picture, nothing cut.
  static StoredRows Whole(const DecodedPicture& picture);
  // Cuts the clear rows `rows` found (ClearAbove, ClearBelow) from `picture`, gives the memory
  // back and makes `rows` count from the first row kept. Pictures of less than MinCutRows clear
  // rows are kept whole.
  static StoredRows CutClearRows(DecodedPicture& picture, PictureOpaqueRows& rows);

  // Narrows a quad placed for the whole picture (its object matrix, column-vector form) to the
  // rows kept, from the middle of each kept clear row on, and points its frame (the texture
  // matrix of a frame of a one-row sheet, row-vector form) at the same rows of the texture.
  void FitQuad(Mat4& objectMatrix, Mat4& textureMatrix) const;

  bool IsCut() const { return First != 0 || End != Height; }
  std::uint32_t Kept() const { return End - First; }

  // Fewer rows than this are not worth a second frame mapping.
  static constexpr std::uint32_t MinCutRows = 8;

  std::uint32_t First = 0;
  std::uint32_t End = 0;
  std::uint32_t Height = 0;
};

}  // namespace Nimb
