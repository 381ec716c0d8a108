#include "scene_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Copy {
    const char* name;
    double worldX; // lower-left corner; each copy is 3 by 3 world units
    double worldY;
    Rgb exact; // the colour of a fully covered pixel
};

const Copy copies[] = {
    {"lower left (red-ish)", 1, 1, {255, 102, 102}},
    {"lower right (yellow)", 5, 1, {255, 255, 102}},
    {"upper left (blue)", 1, 5, {153, 153, 255}},
    {"upper right (green)", 5, 5, {102, 255, 102}},
};

// Where world coordinates land in the image (columns right, rows down) when
// the square (0,0)-(9,9) fills the shorter side and is centred on the longer.
struct View {
    double scale;
    double centreX;
    double centreY;

    double column(double worldX) const { return centreX + (worldX - 4.5) * scale; }
    double row(double worldY) const { return centreY - (worldY - 4.5) * scale; }
};

View viewFor(const RgbImage& image)
{
    return View{std::min(image.width, image.height) / 9.0, image.width / 2.0, image.height / 2.0};
}

bool isLit(const Rgb& c)
{
    return c.brightest() > 0;
}

// Channels divided by the largest: unchanged by blending a colour over black.
bool hasHueOf(const Rgb& c, const Rgb& reference, double tolerance)
{
    const double m = c.brightest();
    const double rm = reference.brightest();
    return m > 0 && std::fabs(c.r / m - reference.r / rm) <= tolerance &&
           std::fabs(c.g / m - reference.g / rm) <= tolerance &&
           std::fabs(c.b / m - reference.b / rm) <= tolerance;
}

class Report {
public:
    void fail(const std::string& what)
    {
        ++failures_;
        if (failures_ <= 12) {
            text_ << "\n  " << what;
        }
    }
    ::testing::AssertionResult result(const RgbImage& image) const
    {
        if (failures_ == 0) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << image.width << "x" << image.height << " window, "
                                             << failures_ << " problem(s):" << text_.str();
    }

private:
    int failures_ = 0;
    std::ostringstream text_;
};

// Sub-pixel position of a smoothed line seen across a band of pixels: the
// intensity-weighted centre of the band (pixel k spans [k, k+1)).
double bandCentre(const std::vector<double>& weights, int first, int last)
{
    double sum = 0;
    double moment = 0;
    for (int k = first; k <= last; ++k) {
        sum += weights[static_cast<std::size_t>(k)];
        moment += weights[static_cast<std::size_t>(k)] * (k + 0.5);
    }
    return sum > 0 ? moment / sum : -1;
}

// The outer lines of the lit region must sit on world 1 and 8 in both
// directions. Their centres are measured, not the lit pixels' extremes,
// because a 2-pixel smoothed line lights about 3 pixels.
void checkExtent(const RgbImage& image, Report& report)
{
    std::vector<double> columnWeight(static_cast<std::size_t>(image.width), 0.0);
    std::vector<double> rowWeight(static_cast<std::size_t>(image.height), 0.0);
    int minX = image.width, maxX = -1, minY = image.height, maxY = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int b = image.at(x, y).brightest();
            if (b > 0) {
                columnWeight[static_cast<std::size_t>(x)] += b;
                rowWeight[static_cast<std::size_t>(y)] += b;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        report.fail("nothing is lit");
        return;
    }
    const double left = bandCentre(columnWeight, minX, std::min(minX + 2, maxX));
    const double right = bandCentre(columnWeight, std::max(maxX - 2, minX), maxX);
    const double top = bandCentre(rowWeight, minY, std::min(minY + 2, maxY));
    const double bottom = bandCentre(rowWeight, std::max(maxY - 2, minY), maxY);
    const double width = right - left;
    const double height = bottom - top;
    const double expectedSide = 7.0 / 9.0 * std::min(image.width, image.height);

    std::ostringstream box;
    box << "lit region's outer lines at columns " << left << ".." << right << ", rows " << top
        << ".." << bottom;
    if (std::fabs(width - height) > 2) {
        report.fail(box.str() + ": not square (" + std::to_string(width) + " by " +
                    std::to_string(height) + ")");
    }
    const double offCentreX = (left + right) / 2 - image.width / 2.0;
    const double offCentreY = (top + bottom) / 2 - image.height / 2.0;
    if (std::fabs(offCentreX) > 2 || std::fabs(offCentreY) > 2) {
        report.fail(box.str() + ": not centred on " + std::to_string(image.width / 2.0) + ", " +
                    std::to_string(image.height / 2.0));
    }
    if (std::fabs(width - expectedSide) > 3 || std::fabs(height - expectedSide) > 3) {
        report.fail(box.str() + ": size is not 7/9 of the shorter side (" +
                    std::to_string(expectedSide) + ")");
    }
}

// Every lit pixel lies near one of the copies and has that copy's hue.
void checkCopiesInPlace(const RgbImage& image, const View& view, Report& report)
{
    const double margin =
        0.25; // world units; a line lights at most about 1.5 pixels off its centre
    int stray = 0, wrongHue[4] = {0, 0, 0, 0};
    Rgb firstWrong[4];
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& c = image.at(x, y);
            if (!isLit(c)) {
                continue;
            }
            const double wx = 4.5 + (x + 0.5 - view.centreX) / view.scale;
            const double wy = 4.5 - (y + 0.5 - view.centreY) / view.scale;
            int owner = -1;
            for (int k = 0; k < 4; ++k) {
                if (wx >= copies[k].worldX - margin && wx <= copies[k].worldX + 3 + margin &&
                    wy >= copies[k].worldY - margin && wy <= copies[k].worldY + 3 + margin) {
                    owner = k;
                }
            }
            if (owner < 0) {
                ++stray;
            } else if (c.brightest() >= 64 && !hasHueOf(c, copies[owner].exact, 0.05)) {
                if (wrongHue[owner]++ == 0) {
                    firstWrong[owner] = c;
                }
            }
        }
    }
    if (stray > 0) {
        report.fail(std::to_string(stray) + " lit pixel(s) away from all four copies");
    }
    for (int k = 0; k < 4; ++k) {
        if (wrongHue[k] > 0) {
            std::ostringstream s;
            s << copies[k].name << ": " << wrongHue[k] << " bright pixel(s) of another hue, e.g. "
              << firstWrong[k];
            report.fail(s.str());
        }
    }
}

// Across a smoothed 2-pixel line, a pixel wholly inside the line has the
// copy's exact colour, a partly covered one is dimmer with the same hue, and
// one 2 pixels or more from the line's centre is black.
void checkLineCrossing(const RgbImage& image, const Copy& copy, const char* lineName, double centre,
                       int along, bool vertical, Report& report)
{
    const int c = static_cast<int>(std::floor(centre));
    const int limit = vertical ? image.width : image.height;
    std::ostringstream where;
    where << copy.name << ", " << lineName << " (centre at " << (vertical ? "column " : "row ")
          << centre << ", " << (vertical ? "row " : "column ") << along << ")";
    if (c - 3 < 0 || c + 3 >= limit || along < 0 ||
        along >= (vertical ? image.height : image.width)) {
        report.fail(where.str() + ": outside the window");
        return;
    }
    auto pixel = [&](int k) -> const Rgb& {
        return vertical ? image.at(k, along) : image.at(along, k);
    };

    std::ostringstream profile;
    bool ok = true;
    for (int k = c - 3; k <= c + 3; ++k) {
        const Rgb& p = pixel(k);
        profile << " " << p;
        const double coverage =
            std::max(0.0, std::min(k + 1.0, centre + 1) - std::max(double(k), centre - 1));
        if (coverage > 0.999) {
            ok = ok && p == copy.exact;
        } else if (coverage > 0.05 && coverage < 0.95) {
            ok = ok && p.brightest() < copy.exact.brightest();
            ok = ok && (p.brightest() < 32 || hasHueOf(p, copy.exact, 0.05));
        } else if (coverage == 0 && std::fabs(k + 0.5 - centre) >= 2) {
            ok = ok && !isLit(p);
        }
    }
    if (!ok) {
        std::ostringstream s;
        s << where.str() << ": expected " << copy.exact
          << " where the line covers a whole pixel, dimmer where it covers part, black 2 px off; "
             "got"
          << profile.str() << " from " << (vertical ? "column " : "row ") << c - 3;
        report.fail(s.str());
    }
}

} // namespace

::testing::AssertionResult showsFittedScene(const RgbImage& image)
{
    Report report;
    if (image.width <= 0 || image.height <= 0) {
        report.fail("empty image");
        return report.result(image);
    }
    const View view = viewFor(image);
    checkExtent(image, report);
    checkCopiesInPlace(image, view, report);
    for (const Copy& copy : copies) {
        // Half-way up the bottom row of squares only the vertical sides are
        // crossed there; half-way along the first square only its bottom side.
        const int midRow = static_cast<int>(std::floor(view.row(copy.worldY + 0.5)));
        const int midColumn = static_cast<int>(std::floor(view.column(copy.worldX + 0.5)));
        checkLineCrossing(image, copy, "left side", view.column(copy.worldX), midRow, true, report);
        checkLineCrossing(image, copy, "right side", view.column(copy.worldX + 3), midRow, true,
                          report);
        checkLineCrossing(image, copy, "bottom side", view.row(copy.worldY), midColumn, false,
                          report);
        checkLineCrossing(image, copy, "top side", view.row(copy.worldY + 3), midColumn, false,
                          report);
    }
    return report.result(image);
}
