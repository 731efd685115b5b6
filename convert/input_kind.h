// The kind of input file chosen, which decides the direction of a conversion.
#pragma once

enum TInputKind : int {
  ikNone = 0,  // nothing convertible chosen
  ikHtml = 1,  // HTML, converted to CSV lines
  ikCsv = 2,   // CSV, converted to an HTML table
};
