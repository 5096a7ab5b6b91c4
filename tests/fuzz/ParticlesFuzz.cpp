// A particle effect file through the engine's reader.
#include "FuzzSupport.h"

#include "tessel/scene/ParticleDefinition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    tessel::scene::ParticleDefinition::load(fuzz_support::writeInput("particles.json", data, size));
    return 0;
}
