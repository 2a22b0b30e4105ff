#version 330 core
// Untextured quads: the vertex's position through the object and camera matrices; its colour
// passes through. One draw carries many sprites: the mesh holds a copy of the quad per sprite,
// and copy k (vertices 4k to 4k + 3) takes record k.

// Only the camera is read from the block: the rest is each sprite's own record (below).
layout(std140, row_major) uniform ShaderConstants {
  mat4 ObjectMatrix;   // column-vector form
  mat4 CameraMatrix;   // column-vector form
  mat4 TextureMatrix;  // row-vector form (not used here)
  vec4 DrawParams;     // x: alpha
};

// Eight registers a sprite: its ObjectMatrix rows 0-3; three TextureMatrix rows (not used
// here); its DrawParams.
const int SpritesPerDraw = 128;  // Graphics::SpritesPerDraw
const int RecordRegisters = 8;
layout(std140) uniform SpriteRecords {
  vec4 Records[SpritesPerDraw * RecordRegisters];
};

in vec4 POSITION;
in vec4 COLOR;

out vec4 VertexColour;

void main() {
  int record = (gl_VertexID / 4) * RecordRegisters;
  mat4 objectMatrix =
      transpose(mat4(Records[record], Records[record + 1], Records[record + 2], Records[record + 3]));
  gl_Position = CameraMatrix * (objectMatrix * POSITION);
  VertexColour = vec4(COLOR.rgb, COLOR.a * Records[record + 7].x);
}
