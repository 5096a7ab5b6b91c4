#pragma once

#include "Canvas.h"

#include <string>
#include <vector>

namespace artgen
{
// Every picture and sprite sheet a run produces, kept in memory until written, so the contact sheet can show
// them all.
class AssetSet
{
public:
    struct Picture
    {
        std::string name;
        Canvas canvas;
    };
    struct Sheet
    {
        std::string jsonName;
        std::string imageName;
        std::string json;
    };

    void addPicture(const std::string& name, Canvas canvas);
    // Packs the frames (all of one size) into rows of one image, with the frames in animation order,
    // and writes the sheet description that points at it. The pivot is a fraction of the frame size.
    void addSheet(const std::string& baseName, const std::vector<Canvas>& frames, float pivotX = 0.5f,
                  float pivotY = 0.5f);

    const std::vector<Picture>& pictures() const { return pictureList; }
    const std::vector<Sheet>& sheets() const { return sheetList; }

    // Writes every picture and sheet into the folder; false when any file fails.
    bool writeAll(const std::string& folder) const;

private:
    std::vector<Picture> pictureList;
    std::vector<Sheet> sheetList;
};
} // namespace artgen
