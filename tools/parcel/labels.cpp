// Labels' boxes, their collisions, and where the labels may stand.
#include "labels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "figures.h"

namespace parcel {
namespace {

double Dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

/// The least and the most of the corners' projections on `axis`.
std::pair<double, double> Projection(const Point* corners, std::size_t count, Point axis)
{
    double low = Dot(corners[0], axis);
    double high = low;
    for (std::size_t i = 1; i < count; ++i) {
        const double d = Dot(corners[i], axis);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    return {low, high};
}

/// True when the projections of the two convex shapes on `axis` leave a
/// gap, or only touch.
bool Apart(const Point* a, std::size_t a_count, const Point* b, std::size_t b_count, Point axis)
{
    const auto [a_low, a_high] = Projection(a, a_count, axis);
    const auto [b_low, b_high] = Projection(b, b_count, axis);
    return a_high <= b_low || b_high <= a_low;
}

/// The normals of a box's two pairs of sides.
std::array<Point, 2> Normals(const Quad& box)
{
    return {Point{box[1].y - box[0].y, box[0].x - box[1].x}, Point{box[2].y - box[1].y, box[1].x - box[2].x}};
}

/// The turn of the text that runs along `along` on the page, in degrees
/// clockwise, so that it reads from left to right: above -90, up to 90.
double Upright(Point along)
{
    double degrees = std::atan2(along.y, along.x) * 180 / std::numbers::pi;
    if (degrees > 90) {
        degrees -= 180;
    } else if (degrees <= -90) {
        degrees += 180;
    }
    return degrees;
}

/// The sizes to try, from `start` down to `least` by half points.
std::vector<double> SizesFrom(double start, double least)
{
    std::vector<double> sizes;
    for (int step = 0; start - 0.5 * step > least; ++step) {
        sizes.push_back(start - 0.5 * step);
    }
    sizes.push_back(least);
    return sizes;
}

}  // namespace

double TextWidth(const std::string& text, double size, bool bold)
{
    return static_cast<double>(Width(text)) * (bold ? kBoldEms : kLabelEms) * size;
}

Quad TextBox(const PageText& text)
{
    const double half = TextWidth(text.text, text.size, text.bold) / 2;
    const double above = kAscentEms * text.size;
    const double below = kDescentEms * text.size;
    const double radians = text.degrees * std::numbers::pi / 180;
    const Point along = {std::cos(radians), std::sin(radians)};
    const Point down = {-along.y, along.x};
    const auto corner = [&](double p, double q) {
        return Point{text.at.x + along.x * p + down.x * q, text.at.y + along.y * p + down.y * q};
    };
    return {corner(-half, -above), corner(half, -above), corner(half, below), corner(-half, below)};
}

bool Overlap(const Quad& a, const Quad& b)
{
    for (const Quad* box : {&a, &b}) {
        for (const Point axis : Normals(*box)) {
            if (Apart(a.data(), a.size(), b.data(), b.size(), axis)) {
                return false;
            }
        }
    }
    return true;
}

bool Crosses(const Quad& box, Point from, Point to)
{
    const Point segment[] = {from, to};
    for (const Point axis : Normals(box)) {
        if (Apart(box.data(), box.size(), segment, 2, axis)) {
            return false;
        }
    }
    const Point normal = {to.y - from.y, from.x - to.x};
    return (normal.x == 0 && normal.y == 0) || !Apart(box.data(), box.size(), segment, 2, normal);
}

LabelPlacer::LabelPlacer(std::vector<PageSegment> lines, const std::vector<Quad>& fixed, double cell)
    : lines_(std::move(lines)), cell_(cell)
{
    Point low = {0, 0};
    Point high = {0, 0};
    bool first = true;
    const auto take = [&](Point p) {
        low = first ? p : Point{std::min(low.x, p.x), std::min(low.y, p.y)};
        high = first ? p : Point{std::max(high.x, p.x), std::max(high.y, p.y)};
        first = false;
    };
    for (const PageSegment& s : lines_) {
        take(s.from);
        take(s.to);
    }
    for (const Quad& q : fixed) {
        for (const Point p : q) {
            take(p);
        }
    }
    // Room for labels beyond the lines, and at most 1,024 cells a side:
    // what lies beyond the grid is filed in its edge cells.
    constexpr long kMostCells = 1024;
    cell_ = std::max({cell_, (high.x - low.x) / (kMostCells - 16), (high.y - low.y) / (kMostCells - 16)});
    if (!(cell_ > 0)) {
        cell_ = 1;
    }
    origin_ = {low.x - 8 * cell_, low.y - 8 * cell_};
    columns_ = std::min(kMostCells, static_cast<long>((high.x - low.x) / cell_) + 17);
    rows_ = std::min(kMostCells, static_cast<long>((high.y - low.y) / cell_) + 17);
    grid_.resize(static_cast<std::size_t>(columns_ * rows_));
    seen_.assign(lines_.size(), 0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const PageSegment& s = lines_[i];
        File(i, CellsOf(std::min(s.from.x, s.to.x), std::min(s.from.y, s.to.y), std::max(s.from.x, s.to.x),
                        std::max(s.from.y, s.to.y)));
    }
    for (const Quad& q : fixed) {
        boxes_.push_back(q);
        seen_.push_back(0);
        File(lines_.size() + boxes_.size() - 1, CellsOf(q));
    }
}

LabelPlacer::Cells LabelPlacer::CellsOf(double left, double top, double right, double bottom) const
{
    const auto index = [this](double at, double origin, long count) {
        const double cell = std::floor((at - origin) / cell_);
        return !(cell >= 0) ? 0L : cell >= static_cast<double>(count) ? count - 1 : static_cast<long>(cell);
    };
    return {index(left, origin_.x, columns_), index(top, origin_.y, rows_), index(right, origin_.x, columns_),
            index(bottom, origin_.y, rows_)};
}

LabelPlacer::Cells LabelPlacer::CellsOf(const Quad& box) const
{
    double left = box[0].x;
    double top = box[0].y;
    double right = left;
    double bottom = top;
    for (const Point p : box) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x);
        bottom = std::max(bottom, p.y);
    }
    return CellsOf(left, top, right, bottom);
}

void LabelPlacer::File(std::size_t item, const Cells& cells)
{
    for (long row = cells.top; row <= cells.bottom; ++row) {
        for (long column = cells.left; column <= cells.right; ++column) {
            grid_[static_cast<std::size_t>(row * columns_ + column)].push_back(item);
        }
    }
}

bool LabelPlacer::Clear(const Quad& box)
{
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    const Cells cells = CellsOf(box);
    for (long row = cells.top; row <= cells.bottom; ++row) {
        for (long column = cells.left; column <= cells.right; ++column) {
            for (const std::size_t item : grid_[static_cast<std::size_t>(row * columns_ + column)]) {
                if (seen_[item] == query_) {
                    continue;
                }
                seen_[item] = query_;
                const bool met = item < lines_.size() ? Crosses(box, lines_[item].from, lines_[item].to)
                                                      : Overlap(box, boxes_[item - lines_.size()]);
                if (met) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool LabelPlacer::Place(const std::vector<PageText>& block)
{
    std::vector<Quad> boxes;
    for (const PageText& text : block) {
        boxes.push_back(TextBox(text));
        if (!Clear(boxes.back())) {
            return false;
        }
    }
    for (std::size_t i = 0; i < block.size(); ++i) {
        boxes_.push_back(boxes[i]);
        seen_.push_back(0);
        File(lines_.size() + boxes_.size() - 1, CellsOf(boxes[i]));
        placed_.push_back(block[i]);
    }
    return true;
}

std::vector<std::vector<PageText>> CourseLabelPlaces(const std::vector<Point>& path, double outward,
                                                     const std::vector<std::pair<std::string, const char*>>& lines,
                                                     const LabelSizes& sizes)
{
    std::vector<double> at = {0};  // the length along the path to each of its points
    for (std::size_t i = 1; i < path.size(); ++i) {
        at.push_back(at.back() + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y));
    }
    const double length = at.back();
    double widest = 0;  // at a size of one
    for (const auto& line : lines) {
        widest = std::max(widest, TextWidth(line.first, sizes.point, false));
    }
    std::vector<std::vector<PageText>> places;
    if (!(length > 0) || widest == 0) {
        return places;
    }
    const double fits = sizes.fill * length / widest;
    if (fits < sizes.least) {
        return places;
    }
    // Next to the course, or a little farther where something is in the
    // way; at its middle, or nearer one end.
    constexpr double kOffsets[] = {3.6, 6, 9, 13};
    constexpr double kAlong[] = {0.5, 0.4, 0.6, 0.3, 0.7, 0.2, 0.8};
    for (const double points : SizesFrom(std::min(fits, sizes.most), sizes.least)) {
        const double size = points * sizes.point;
        const double half = widest * points / 2;
        for (const double side : {outward, -outward}) {
            for (const double offset : kOffsets) {
                for (const double t : kAlong) {
                    const double middle = t * length;
                    if (middle - half < (1 - sizes.fill) / 2 * length ||
                        middle + half > (1 + sizes.fill) / 2 * length) {
                        continue;
                    }
                    std::size_t k = 1;
                    while (k + 1 < path.size() && at[k] < middle) {
                        ++k;
                    }
                    const double piece = at[k] - at[k - 1];
                    if (!(piece > 0)) {
                        continue;
                    }
                    const Point along = {(path[k].x - path[k - 1].x) / piece, (path[k].y - path[k - 1].y) / piece};
                    const double into = middle - at[k - 1];
                    const Point on = {path[k - 1].x + along.x * into, path[k - 1].y + along.y * into};
                    const Point normal = {-along.y * side, along.x * side};
                    const double degrees = Upright(along);
                    const double radians = degrees * std::numbers::pi / 180;
                    const Point up = {std::sin(radians), -std::cos(radians)};
                    const bool above = normal.x * up.x + normal.y * up.y >= 0;
                    std::vector<PageText> block;
                    for (std::size_t line = 0; line < lines.size(); ++line) {
                        const double distance = offset * sizes.point + (above ? kDescentEms : kAscentEms) * size +
                                                static_cast<double>(line) * 1.3 * size;
                        block.push_back({lines[line].first,
                                         lines[line].second,
                                         {on.x + normal.x * distance, on.y + normal.y * distance},
                                         degrees,
                                         size,
                                         false});
                    }
                    places.push_back(std::move(block));
                }
            }
        }
    }
    return places;
}

std::vector<std::vector<PageText>> CornerNumberPlaces(Point corner, Point out, const std::string& number, double size,
                                                      double reach)
{
    std::vector<std::vector<PageText>> places;
    constexpr double kTurns[] = {0, 30, -30, 60, -60, 90, -90, 120, -120, 150, -150, 180};
    for (const double farther : {1.0, 1.5}) {
        for (const double turn : kTurns) {
            const double radians = turn * std::numbers::pi / 180;
            const double c = std::cos(radians);
            const double s = std::sin(radians);
            const Point direction = {out.x * c - out.y * s, out.x * s + out.y * c};
            const Point centre = {corner.x + direction.x * reach * farther, corner.y + direction.y * reach * farther};
            // The box's middle on the point: the baseline below it.
            const double baseline = centre.y + (kAscentEms - kDescentEms) / 2 * size;
            places.push_back({{number, nullptr, {centre.x, baseline}, 0, size, true}});
        }
    }
    return places;
}

}  // namespace parcel
