// Built only by the test Layers.AnUpwardIncludeDoesNotCompile, as a file of the engine layer: the
// second include names a header of a higher layer (rendering), which the engine layer's include
// roots do not hold, so this file must not compile.
#include "engine/Engine.h"
#include "rendering/Camera.h"
