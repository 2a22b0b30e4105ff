#version 330 core
// Untextured quads: the vertex's position through the object and camera matrices; its colour
// passes through. Many sprites are drawn at once: each sprite's matrix and parameters come with
// it as per-instance inputs.

// Only the camera is read from the block: the rest is each sprite's own (below).
layout(std140, row_major) uniform ShaderConstants {
  mat4 ObjectMatrix;   // column-vector form
  mat4 CameraMatrix;   // column-vector form
  mat4 TextureMatrix;  // row-vector form (not used here)
  vec4 DrawParams;     // x: alpha
};

in vec4 POSITION;
in vec4 COLOR;
// The sprite's ObjectMatrix, row after row, and its DrawParams.
in vec4 ObjectRow0;
in vec4 ObjectRow1;
in vec4 ObjectRow2;
in vec4 ObjectRow3;
in vec4 SpriteParams;

out vec4 VertexColour;

void main() {
  mat4 objectMatrix = transpose(mat4(ObjectRow0, ObjectRow1, ObjectRow2, ObjectRow3));
  gl_Position = CameraMatrix * (objectMatrix * POSITION);
  VertexColour = vec4(COLOR.rgb, COLOR.a * SpriteParams.x);
}
