// The parcel drawn to scale as an SVG document: the outline as entered and
// as adjusted, each course's bearing and length, the corner numbers, a
// legend, a north arrow, a scale bar and the closure enlarged.
#pragma once

#include <string>
#include <vector>

#include "labels.h"
#include "traverse.h"

namespace parcel {

/// The drawing of `parcel`, titled by its first comment or else `name`;
/// `adjusted` draws the compass rule's outline too. Throws BadInput for a
/// parcel too large to draw.
std::string Drawing(const Parcel& parcel, const Survey& survey, const std::string& name, bool adjusted);

/// The texts that the drawing places over and beside the parcel: the
/// corners' numbers, the courses' labels (or numbers, L1 and C1 on), and
/// the line and curve tables' cells, each as drawn.
std::vector<PageText> DrawingTexts(const Parcel& parcel, const Survey& survey, bool adjusted);

}  // namespace parcel
