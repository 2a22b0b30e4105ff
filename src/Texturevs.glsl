#version 330 core
// Textured quads: the vertex's position through the object and camera matrices, its texture
// coordinate through the sheet frame's texture matrix. One draw carries many sprites, an instance
// of the quad each: the sprite's own record comes with its instance.

// Thirteen four-float registers, stored row after row; each stored row is a row of the matrix.
// Only the camera is read from here: the rest is each sprite's own record (below).
layout(std140, row_major) uniform ShaderConstants {
  mat4 ObjectMatrix;   // column-vector form
  mat4 CameraMatrix;   // column-vector form
  mat4 TextureMatrix;  // row-vector form
  vec4 DrawParams;     // x: alpha; y: 1; z: the sprite's time step in seconds; w: 0
};

in vec4 POSITION;
in vec4 TEXCOORD;
// The sprite's record: its ObjectMatrix rows 0-3; its TextureMatrix rows 0, 1 and 3 (row 2 meets
// the coordinate's 0); its DrawParams.
in vec4 OBJECTROW0;
in vec4 OBJECTROW1;
in vec4 OBJECTROW2;
in vec4 OBJECTROW3;
in vec4 TEXTUREROW0;
in vec4 TEXTUREROW1;
in vec4 TEXTUREROW3;
in vec4 SPRITEPARAMS;

out vec2 FrameCoord;
out float Alpha;

void main() {
  mat4 objectMatrix = transpose(mat4(OBJECTROW0, OBJECTROW1, OBJECTROW2, OBJECTROW3));
  gl_Position = CameraMatrix * (objectMatrix * POSITION);
  // (u, v, 0, 1) × TextureMatrix.
  FrameCoord = TEXCOORD.x * TEXTUREROW0.xy + TEXCOORD.y * TEXTUREROW1.xy + TEXTUREROW3.xy;
  Alpha = SPRITEPARAMS.x;
}
