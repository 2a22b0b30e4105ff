#version 330 core
// Untextured quads: the vertex's position through the object and camera matrices; its colour
// passes through. One draw carries many sprites, an instance of the quad each: the sprite's own
// record comes with its instance.

// Only the camera is read from the block: the rest is each sprite's own record (below).
layout(std140, row_major) uniform ShaderConstants {
  mat4 ObjectMatrix;   // column-vector form
  mat4 CameraMatrix;   // column-vector form
  mat4 TextureMatrix;  // row-vector form (not used here)
  vec4 DrawParams;     // x: alpha
};

in vec4 POSITION;
in vec4 COLOR;
// The sprite's record: its ObjectMatrix rows 0-3 and its DrawParams.
in vec4 OBJECTROW0;
in vec4 OBJECTROW1;
in vec4 OBJECTROW2;
in vec4 OBJECTROW3;
in vec4 SPRITEPARAMS;

out vec4 VertexColour;

void main() {
  mat4 objectMatrix = transpose(mat4(OBJECTROW0, OBJECTROW1, OBJECTROW2, OBJECTROW3));
  gl_Position = CameraMatrix * (objectMatrix * POSITION);
  VertexColour = vec4(COLOR.rgb, COLOR.a * SPRITEPARAMS.x);
}
