// A grey ghost of the texel: the mean of its colour, lifted by half its alpha (the target
// saturates above 1), keeping its alpha, then tinted by the vertex colour.
Texture2D Texture0 : register(t0);
SamplerState Sampler0 : register(s0);

struct PixelInput
{
    float4 position : SV_POSITION;
    float4 color : COLOR;
    float2 texCoord : TEXCOORD0;
};

float4 main(PixelInput input) : SV_TARGET
{
    float4 c = Texture0.Sample(Sampler0, input.texCoord);
    float average = (c.r + c.g + c.b) / 3.0 + c.a * 0.5;
    return float4(average, average, average, c.a) * input.color;
}
