#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What every fuzz target shares: the engine started once as the tools start it (the empty
// renderer, no window), and a private folder at the front of the resource paths where each input
// is written, so that the readers find it by name exactly as the game finds its files.
namespace fuzz_support
{
void startEngine();

// Writes the input under `name` in the private folder; returns the name to give the reader.
std::string writeInput(const std::string& name, const uint8_t* data, std::size_t size);
// The full path of a file in the private folder.
std::string inputPath(const std::string& name);

std::string asText(const uint8_t* data, std::size_t size);
std::vector<uint8_t> asBytes(const uint8_t* data, std::size_t size);
} // namespace fuzz_support
