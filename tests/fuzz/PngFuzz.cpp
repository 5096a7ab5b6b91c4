// A PNG through the path every texture takes: decoded, its mip levels made, its coverage mapped.
#include "FuzzSupport.h"

#include "tessel/video/Picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    fuzz_support::startEngine();
    fuzz_support::writeInput("picture.png", data, size);
    tessel::video::Picture::decode("picture.png", fuzz_support::inputPath("picture.png"), true);
    return 0;
}
