#version 330 core
// The texel tinted by the vertex colour.
uniform sampler2D Texture0;

in vec4 vColor;
in vec2 vTexCoord;

out vec4 fragColor;

void main()
{
    fragColor = texture(Texture0, vTexCoord) * vColor;
}
