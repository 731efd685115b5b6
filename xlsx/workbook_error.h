// Why a pane cannot become a workbook; what() is the message to show the user.
#pragma once

#include <stdexcept>

class WorkbookError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
