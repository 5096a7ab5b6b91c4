#version 330 core
// A grey ghost of the texel: the mean of its colour, lifted by half its alpha (the target
// saturates above 1), keeping its alpha, then tinted by the vertex colour.
uniform sampler2D Texture0;

in vec4 vColor;
in vec2 vTexCoord;

out vec4 fragColor;

void main()
{
    vec4 c = texture(Texture0, vTexCoord);
    float average = (c.r + c.g + c.b) / 3.0 + c.a * 0.5;
    fragColor = vec4(average, average, average, c.a) * vColor;
}
