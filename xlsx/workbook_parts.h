// The fixed parts of a workbook package: its content types, relationships, workbook and styles.
#pragma once

#include <string_view>

struct PackagePart {
  std::string_view name;
  std::string_view content;
};

// Every part but the sheet, in the order they are written.
extern const PackagePart kFixedParts[5];
inline constexpr std::string_view kSheetPartName = "xl/worksheets/sheet1.xml";
extern const std::string_view kSheetHead;
extern const std::string_view kSheetTail;
