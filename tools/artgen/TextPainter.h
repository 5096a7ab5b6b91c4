#pragma once

#include "Canvas.h"

#include <stb/stb_truetype.h>

#include <string>
#include <vector>

namespace artgen
{
// Renders short texts with an installed TrueType font: titles on the menus, names on the contact sheet.
class TextPainter
{
public:
    bool load(const std::string& fontPath);
    bool loaded() const { return ready; }
    // Crisp text (alpha thresholded) suits the pixel pictures; smooth text suits the contact sheet.
    Canvas render(const std::string& text, float pixelHeight, Rgba color, bool crisp) const;

private:
    std::vector<unsigned char> data;
    stbtt_fontinfo font{};
    bool ready = false;
};
} // namespace artgen
