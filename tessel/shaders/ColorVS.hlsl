// Position by the one matrix of the constant block; colour passes through.
cbuffer Constants : register(b0)
{
    float4x4 modelViewProj; // column-major, as Matrix4 stores it
};

struct VertexInput
{
    float3 position : POSITION;
    float4 color : COLOR;
};

struct VertexOutput
{
    float4 position : SV_POSITION;
    float4 color : COLOR;
};

VertexOutput main(VertexInput input)
{
    VertexOutput output;
    output.position = mul(modelViewProj, float4(input.position, 1.0));
    output.color = input.color;
    return output;
}
