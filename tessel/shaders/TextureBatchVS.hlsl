// The texture program's vertex stage for a batch of draws: each vertex is placed by the matrix of
// its own draw, with the same arithmetic as the one-draw stage, so the pixels are the same.
// The matrices come from a texture one texel per column (1024 x 1, 16 KiB) rather than from a
// constant array: the HLSL compiler the build runs under Wine cannot index a constant array by a
// computed number.
Texture2D<float4> Matrices : register(t0);

struct VertexInput
{
    float3 position : POSITION;
    float4 color : COLOR;
    float2 texCoord : TEXCOORD0;
    float matrixIndex : BLENDINDICES;
};

struct VertexOutput
{
    float4 position : SV_POSITION;
    float4 color : COLOR;
    float2 texCoord : TEXCOORD0;
};

VertexOutput main(VertexInput input)
{
    const int first = (int)input.matrixIndex * 4;
    const float4 c0 = Matrices.Load(int3(first, 0, 0));
    const float4 c1 = Matrices.Load(int3(first + 1, 0, 0));
    const float4 c2 = Matrices.Load(int3(first + 2, 0, 0));
    const float4 c3 = Matrices.Load(int3(first + 3, 0, 0));
    // Columns as the constant block holds them, so mul() below is the one-draw stage's.
    const float4x4 modelViewProj = float4x4(c0.x, c1.x, c2.x, c3.x, c0.y, c1.y, c2.y, c3.y,
                                            c0.z, c1.z, c2.z, c3.z, c0.w, c1.w, c2.w, c3.w);
    VertexOutput output;
    output.position = mul(modelViewProj, float4(input.position, 1.0));
    output.color = input.color;
    output.texCoord = input.texCoord;
    return output;
}
