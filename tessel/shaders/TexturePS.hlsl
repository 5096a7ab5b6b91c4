// The texel tinted by the vertex colour.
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
    return Texture0.Sample(Sampler0, input.texCoord) * input.color;
}
