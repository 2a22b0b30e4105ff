#version 330 core
// Untextured quads: the interpolated vertex colour.

in vec4 VertexColour;

out vec4 Colour;

void main() { Colour = VertexColour; }
