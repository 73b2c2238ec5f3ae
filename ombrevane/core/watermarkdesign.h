#pragma once
// The watermark design kept between runs: every text and picture object
// with its text, font, colours, effects, anchored position, angle, picture
// path and fit mode, stored as one binary value in the profile beside the
// export options. Pictures are read again from their paths when the design
// comes back; the picture itself is not stored.

#include "ombrevane/core/drawobj.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ombrevane {

struct WatermarkDesign {
    std::vector<std::unique_ptr<CDrawObj>> objects;  // in drawing order
    QStringList missingPictures;                     // picture paths that gave no picture
};

// Profile place of the design.
inline constexpr const char* kDesignSection = "Watermark Design";
inline constexpr const char* kDesignKey = "Objects";

// The byte form of the text and picture objects (others are left out).
QByteArray DesignToBytes(const std::vector<const CDrawObj*>& objects);
// Reads the byte form back and loads the pictures; nullopt when the bytes
// are not a design this program wrote (nothing then comes back).
std::optional<WatermarkDesign> DesignFromBytes(const QByteArray& bytes);

// The same in the profile. Saving returns false when the profile refused.
bool SaveDesign(const std::vector<const CDrawObj*>& objects);
// nullopt when the profile holds no design, or one that can't be read.
std::optional<WatermarkDesign> LoadDesign();

}  // namespace ombrevane
