#version 330 core
// Untextured quads: the vertex's position through the object and camera matrices; its colour
// passes through.

layout(std140, row_major) uniform ShaderConstants {
  mat4 ObjectMatrix;   // column-vector form
  mat4 CameraMatrix;   // column-vector form
  mat4 TextureMatrix;  // row-vector form (not used here)
  vec4 DrawParams;     // x: alpha
};

in vec4 POSITION;
in vec4 COLOR;

out vec4 VertexColour;

void main() {
  gl_Position = CameraMatrix * (ObjectMatrix * POSITION);
  VertexColour = vec4(COLOR.rgb, COLOR.a * DrawParams.x);
}
