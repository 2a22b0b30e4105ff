#version 330 core
// Textured quads: the vertex's position through the object and camera matrices, its texture
// coordinate through the sheet frame's texture matrix.

// Thirteen four-float registers, stored row after row; each stored row is a row of the matrix.
layout(std140, row_major) uniform ShaderConstants {
  mat4 ObjectMatrix;   // column-vector form
  mat4 CameraMatrix;   // column-vector form
  mat4 TextureMatrix;  // row-vector form
  vec4 DrawParams;     // x: alpha; y: 1; z: the sprite's time step in seconds; w: 0
};

in vec4 POSITION;
in vec4 TEXCOORD;

out vec2 FrameCoord;
out float Alpha;

void main() {
  gl_Position = CameraMatrix * (ObjectMatrix * POSITION);
  FrameCoord = (vec4(TEXCOORD.xy, 0.0, 1.0) * TextureMatrix).xy;
  Alpha = DrawParams.x;
}
