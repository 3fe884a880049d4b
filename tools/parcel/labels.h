// Labels placed on the drawing so that each can be read: a text's box as
// the drawing sizes it, the tests of boxes against one another and against
// the drawing's lines, the places where a course's label may stand, and a
// greedy placer that takes the first of them clear of everything placed.
//
// Everything here is on the page: x to the right, y down, one unit a foot
// on the ground at the drawing's scale.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "point.h"

namespace parcel {

/// A text as the drawing writes it: centred on `at`, the middle of its
/// baseline, turned `degrees` clockwise about it, `size` its font size.
struct PageText {
    std::string text;
    const char* colour = nullptr;  ///< none: the page's black
    Point at;
    double degrees = 0;
    double size = 0;
    bool bold = false;
};

/// The width of a character, in ems: about that of DejaVu Sans's digits and
/// letters, a little more; of its bold type, more again.
constexpr double kLabelEms = 0.62;
constexpr double kBoldEms = 0.78;
/// How far a text's box reaches above and below its baseline, in ems: the
/// tallest of the figures, degree and minute signs, and letters' tails.
constexpr double kAscentEms = 0.76;
constexpr double kDescentEms = 0.24;

/// The four corners of the box that `text` takes, in order round it.
using Quad = std::array<Point, 4>;
Quad TextBox(const PageText& text);
/// The width of `text` on the page.
double TextWidth(const std::string& text, double size, bool bold);

/// True when the boxes share more than an edge.
bool Overlap(const Quad& a, const Quad& b);
/// True when the segment from `from` to `to` passes into the box.
bool Crosses(const Quad& box, Point from, Point to);

struct PageSegment {
    Point from;
    Point to;
};

/// The labels placed so far, kept clear of each other and of the drawing's
/// lines. Lines and boxes are filed in a grid of square cells, so that a
/// box is tested only against what lies near it.
class LabelPlacer {
public:
    /// `lines` to keep clear of, `fixed` boxes too (the corners' dots);
    /// `cell` the grid's cells' side.
    LabelPlacer(std::vector<PageSegment> lines, const std::vector<Quad>& fixed, double cell);
    /// True, and `block` placed, when none of its texts' boxes meets a line
    /// or a box placed before.
    bool Place(const std::vector<PageText>& block);
    const std::vector<PageText>& Placed() const { return placed_; }

private:
    struct Cells {
        long left;
        long top;
        long right;
        long bottom;
    };
    Cells CellsOf(double left, double top, double right, double bottom) const;
    Cells CellsOf(const Quad& box) const;
    void File(std::size_t item, const Cells& cells);
    bool Clear(const Quad& box);

    std::vector<PageSegment> lines_;
    std::vector<Quad> boxes_;
    std::vector<PageText> placed_;
    double cell_;
    Point origin_;
    long columns_ = 1;
    long rows_ = 1;
    /// Items filed in each cell: a line's index, or lines_.size() plus a box's.
    std::vector<std::vector<std::size_t>> grid_;
    std::vector<unsigned> seen_;  ///< the query that last looked at each item
    unsigned query_ = 0;
};

/// Where a label along a course may stand, best first: `path` is the course
/// on the page from its start (two points for a straight course, many along
/// an arc), `outward` which side of it is out of the parcel (+1: the left
/// of the way it runs on the ground); `lines` the label's lines of text and
/// their colours, the first nearest the course. Sizes from `most` points
/// down to `least`, each no wider than `fill` of the course's length;
/// `point` is a point's size on the page.
struct LabelSizes {
    double most = 0;
    double least = 0;
    double fill = 0;
    double point = 0;
};
std::vector<std::vector<PageText>> CourseLabelPlaces(const std::vector<Point>& path, double outward,
                                                     const std::vector<std::pair<std::string, const char*>>& lines,
                                                     const LabelSizes& sizes);

/// The places for a corner's number, centred `reach` and farther from
/// `corner` on the page, first in the direction `out`, then turning from
/// it.
std::vector<std::vector<PageText>> CornerNumberPlaces(Point corner, Point out, const std::string& number, double size,
                                                      double reach);

}  // namespace parcel
