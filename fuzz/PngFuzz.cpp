// Picture files as sprite sources load them: decoded and, when larger than the sprite limit,
// scaled down.
#include "FuzzSupport.h"
#include "platform/GpuTextureLoader.h"
#include "rendering/SpriteSource.h"

using namespace Nimb;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Fuzzing::EnterWorkDir(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzzing::WriteInputFile("Fuzz.png", data, size);
  DecodedPicture picture;
  std::string reason;
  if (DecodePictureFile("Fuzz.png", SpriteSource::MaxPictureSize, picture, reason)) {
    if (picture.Width < 1 || picture.Height < 1 || picture.Width > SpriteSource::MaxPictureSize ||
        picture.Height > SpriteSource::MaxPictureSize || !picture.Rgba)
      __builtin_trap();
    // The whole picture is there: the address sanitizer stops a read past a shorter buffer.
    volatile std::uint8_t last =
        picture.Rgba[static_cast<std::size_t>(picture.Width) * picture.Height * 4 - 1];
    (void)last;
  }
  return 0;
}
