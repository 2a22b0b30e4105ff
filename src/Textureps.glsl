#version 330 core
// Textured quads: the picture's colour as stored, its opacity times the sprite's alpha.

uniform sampler2D Picture;  // texture and sampler slot 0

noperspective in vec2 FrameCoord;
noperspective in float Alpha;

out vec4 Colour;

void main() {
  vec4 texel = texture(Picture, FrameCoord);
  Colour = vec4(texel.rgb, texel.a * Alpha);
}
