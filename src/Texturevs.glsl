#version 330 core
// Textured quads: the vertex's position through the object and camera matrices, its texture
// coordinate through the sheet frame's texture matrix. Many sprites are drawn at once: each
// sprite's matrices and parameters come with it as per-instance inputs.

// Thirteen four-float registers, stored row after row; each stored row is a row of the matrix.
// Only the camera is read from here: the rest is each sprite's own (below).
layout(std140, row_major) uniform ShaderConstants {
  mat4 ObjectMatrix;   // column-vector form
  mat4 CameraMatrix;   // column-vector form
  mat4 TextureMatrix;  // row-vector form
  vec4 DrawParams;     // x: alpha; y: 1; z: the sprite's time step in seconds; w: 0
};

in vec4 POSITION;
in vec4 TEXCOORD;
// The sprite's ObjectMatrix, row after row; the rows 0, 1 and 3 of its TextureMatrix (row 2 meets
// the coordinate's 0); its DrawParams.
in vec4 ObjectRow0;
in vec4 ObjectRow1;
in vec4 ObjectRow2;
in vec4 ObjectRow3;
in vec4 TextureRow0;
in vec4 TextureRow1;
in vec4 TextureRow3;
in vec4 SpriteParams;

out vec2 FrameCoord;
out float Alpha;

void main() {
  mat4 objectMatrix = transpose(mat4(ObjectRow0, ObjectRow1, ObjectRow2, ObjectRow3));
  gl_Position = CameraMatrix * (objectMatrix * POSITION);
  // (u, v, 0, 1) × TextureMatrix.
  FrameCoord = TEXCOORD.x * TextureRow0.xy + TEXCOORD.y * TextureRow1.xy + TextureRow3.xy;
  Alpha = SpriteParams.x;
}
