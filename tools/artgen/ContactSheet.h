#pragma once

#include "AssetSet.h"

#include <string>

namespace artgen
{
// One overview picture of every generated picture with its file name beneath, for looking at the whole set at
// once.
class ContactSheet
{
public:
    // Only pictures whose names contain one of filter's comma-separated parts are shown (all when it is
    // empty); zoom enlarges small pictures.
    static bool write(const AssetSet& assets, const std::string& path, const std::string& fontPath,
                      const std::string& filter = "", int zoom = 1);
};
} // namespace artgen
