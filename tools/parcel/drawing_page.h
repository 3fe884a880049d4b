// The drawing's page and its parts, shared by the files that draw them.
//
// One unit of the SVG is one foot on the ground, east to the right and north
// up: the outlines are drawn in a group flipped upside down, so that their
// points are the report's east and north figures, while text, drawn outside
// it, stands at (east, -north). Sizes on paper are set in inches and points
// and taken to feet through the drawing's scale.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "courses.h"
#include "labels.h"
#include "text_stream.h"
#include "traverse.h"

namespace parcel {

class DrawingPage {
public:
    DrawingPage(const Parcel& parcel, const Survey& survey, const std::string& name, bool adjusted);
    std::string Svg();
    /// The texts in the parcel's part of the page: the courses' labels or
    /// numbers, the corners' numbers and the tables' cells, as placed.
    std::vector<PageText> Texts() const;

private:
    static constexpr double kParcelWidthInches = 5.5;  ///< the most that the parcel takes on paper
    static constexpr double kParcelHeightInches = 6.5;
    static constexpr double kMarginInches = 0.8;  ///< around the parcel, for its labels
    static constexpr double kHeaderInches = 0.45;
    static constexpr double kBandInches = 2.1;  ///< legend, north arrow, scale bar and closure inset
    static constexpr double kLeastWidthInches = 6.5;
    static constexpr double kLabelPoints = 7.5;
    static constexpr double kLeastLabelPoints = 5;
    static constexpr double kCornerPoints = 9;
    static constexpr double kCharacterWidth = 0.6;  ///< of DejaVu Sans's digits and letters, in ems
    static constexpr double kBoldDigitWidth = 0.7;  ///< of DejaVu Sans Bold's digits, in ems
    static constexpr const char* kEntered = "#555555";
    static constexpr const char* kAdjusted = "#1a4f9c";
    static constexpr const char* kGap = "#c0392b";

    double In(double inches) const { return inches * feet_per_inch_; }
    double Pt(double points) const { return In(points / 72); }
    const Traverse& Shown() const { return adjusted_ ? survey_.adjusted : survey_.entered; }

    // drawing.cpp
    void Bounds();
    void Layout();
    void Page();
    void Text(double x, double y, const std::string& text, double points, const char* anchor,
              const std::string& attributes = "");
    void Outlines();
    static std::vector<std::pair<std::string, const char*>> CurveLabel(const Course& course, const Curve* adjusted);
    static Point Outwards(Point corner, Point before, Point after, double turn);

    // drawing_labels.cpp
    void PlaceLabels();
    std::vector<PageSegment> Lines() const;
    std::vector<Point> CoursePath(std::size_t course) const;
    std::vector<std::pair<std::string, const char*>> CourseLabel(std::size_t course) const;
    void Labels();
    void LayOutTables(double height);
    void Tables();

    // drawing_band.cpp
    void Legend();
    void Sample(double x, double y, const char* colour, double points, bool dashed);
    void NorthArrow();
    void ScaleBar();
    void ClosureInset();
    void Stub(Point from, Point step, double length, const std::string& course);

    const Parcel& parcel_;
    const Survey& survey_;
    bool adjusted_;
    std::string title_;
    Point min_;
    Point max_;
    double feet_per_inch_ = 0;
    double width_ = 0;                        ///< of the page, in feet
    double left_ = 0;                         ///< page coordinates of its left edge,
    double top_ = 0;                          ///< its top,
    double band_ = 0;                         ///< and the top of the band below the parcel
    std::vector<PageText> labels_;            ///< placed: corner numbers, then courses' labels and numbers
    std::vector<std::size_t> tabled_lines_;   ///< the courses numbered L1, L2, ..., in the line table
    std::vector<std::size_t> tabled_curves_;  ///< and C1, C2, ..., in the curve table
    std::vector<PageText> table_;             ///< the tables' cells, from their top left corner
    double table_width_ = 0;
    double table_height_ = 0;
    Point table_at_;  ///< the tables' top left corner on the page
    std::size_t labels_left_out_ = 0;
    std::size_t corners_left_out_ = 0;
    TextStream svg_;
};

}  // namespace parcel
