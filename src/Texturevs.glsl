#version 330 core
// Textured quads: the vertex's position through the object and camera matrices, its texture
// coordinate through the sheet frame's texture matrix. One draw carries many sprites: the mesh
// holds a copy of the quad per sprite, and copy k (vertices 4k to 4k + 3) takes record k.

// Thirteen four-float registers, stored row after row; each stored row is a row of the matrix.
// Only the camera is read from here: the rest is each sprite's own record (below).
layout(std140, row_major) uniform ShaderConstants {
  mat4 ObjectMatrix;   // column-vector form
  mat4 CameraMatrix;   // column-vector form
  mat4 TextureMatrix;  // row-vector form
  vec4 DrawParams;     // x: alpha; y: 1; z: the sprite's time step in seconds; w: 0
};

// Eight registers a sprite: its ObjectMatrix rows 0-3; its TextureMatrix rows 0, 1 and 3 (row 2
// meets the coordinate's 0); its DrawParams.
const int SpritesPerDraw = 128;  // Graphics::SpritesPerDraw
const int RecordRegisters = 8;
layout(std140) uniform SpriteRecords {
  vec4 Records[SpritesPerDraw * RecordRegisters];
};

in vec4 POSITION;
in vec4 TEXCOORD;

// Without perspective: w is 1 at every vertex, so these are the perspective-correct values, and
// the renderer spares a division for every pixel.
noperspective out vec2 FrameCoord;
noperspective out float Alpha;

void main() {
  int record = (gl_VertexID / 4) * RecordRegisters;
  mat4 objectMatrix =
      transpose(mat4(Records[record], Records[record + 1], Records[record + 2], Records[record + 3]));
  gl_Position = CameraMatrix * (objectMatrix * POSITION);
  // (u, v, 0, 1) × TextureMatrix.
  FrameCoord = TEXCOORD.x * Records[record + 4].xy + TEXCOORD.y * Records[record + 5].xy + Records[record + 6].xy;
  Alpha = Records[record + 7].x;
}
