// The ghost program moves vertices exactly as the texture program does.
cbuffer Constants : register(b0)
{
    float4x4 modelViewProj; // column-major, as Matrix4 stores it
};

struct VertexInput
{
    float3 position : POSITION;
    float4 color : COLOR;
    float2 texCoord : TEXCOORD0;
};

struct VertexOutput
{
    float4 position : SV_POSITION;
    float4 color : COLOR;
    float2 texCoord : TEXCOORD0;
};

VertexOutput main(VertexInput input)
{
    VertexOutput output;
    output.position = mul(modelViewProj, float4(input.position, 1.0));
    output.color = input.color;
    output.texCoord = input.texCoord;
    return output;
}
