#version 330 core
// Position by the one matrix of the constant block; colour passes through.
layout(std140) uniform Constants
{
    mat4 modelViewProj;
};

in vec3 Position;
in vec4 Color;

out vec4 vColor;

void main()
{
    gl_Position = modelViewProj * vec4(Position, 1.0);
    vColor = Color;
}
