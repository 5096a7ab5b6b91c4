#version 330 core
// The texture program's vertex stage for a batch of draws: each vertex is placed by the matrix
// of its own draw, with the same arithmetic as the one-draw stage, so the pixels are the same.
layout(std140) uniform Constants
{
    mat4 modelViewProj[256];
};

in vec3 Position;
in vec4 Color;
in vec2 TexCoord0;
in float MatrixIndex;

out vec4 vColor;
out vec2 vTexCoord;

void main()
{
    gl_Position = modelViewProj[int(MatrixIndex)] * vec4(Position, 1.0);
    vColor = Color;
    vTexCoord = TexCoord0;
}
