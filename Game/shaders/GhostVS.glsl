#version 330 core
// The ghost program moves vertices exactly as the texture program does.
layout(std140) uniform Constants
{
    mat4 modelViewProj;
};

in vec3 Position;
in vec4 Color;
in vec2 TexCoord0;

out vec4 vColor;
out vec2 vTexCoord;

void main()
{
    gl_Position = modelViewProj * vec4(Position, 1.0);
    vColor = Color;
    vTexCoord = TexCoord0;
}
