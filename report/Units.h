#pragma once
// Measures of the report engine.
//
// Positions and sizes of bands and elements are in report units of 1/96 inch
// (an A4 page is 794 x 1123 units); page sizes and margins are in
// millimetres; font sizes are in points.

namespace report {

inline constexpr double kUnitsPerInch = 96.0;
inline constexpr double kMillimetresPerInch = 25.4;
inline constexpr double kPointsPerInch = 72.0;

constexpr double MmToUnits(double mm) { return mm * kUnitsPerInch / kMillimetresPerInch; }
constexpr double UnitsToMm(double units) { return units * kMillimetresPerInch / kUnitsPerInch; }
constexpr double PointsToUnits(double points) { return points * kUnitsPerInch / kPointsPerInch; }

enum class Alignment { Left, Center, Right };
enum class VerticalAlignment { Top, Center, Bottom };

// What the prepared pages are for; a layout may adapt to it (for example
// narrow labels for PDF output).
enum class OutputKind { Print, Pdf };

}  // namespace report
