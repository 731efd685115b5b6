// A table list's entries kept in the order of their numbers, with the order the sink heard of
// them in and whether it was the one promised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/table_list.h"

class KeptList : public TableListSink {
 public:
  void Opened(std::int64_t number, std::int64_t depth, std::int64_t offset) override {
    calls.append("(").append(std::to_string(number)).append(" ");
    if (number != static_cast<std::int64_t>(tables.size()) + 1) fault = "opened out of turn";
    ListedTable& table = tables.emplace_back();
    table.number = number;
    table.depth = depth;
    table.offset = offset;
    open_.push_back(number);
  }

  void Listed(ListedTable&& table) override {
    calls.append(std::to_string(table.number)).append(") ");
    if (open_.empty() || open_.back() != table.number) {
      fault = "listed a table other than the one opened last";
      return;
    }
    open_.pop_back();
    ListedTable& kept = tables[static_cast<std::size_t>(table.number) - 1];
    if (kept.depth != table.depth || kept.offset != table.offset) fault = "listed otherwise than opened";
    kept = std::move(table);
  }

  // Empty when every table was opened in turn and listed, innermost first.
  std::string Fault() const { return !fault.empty() || open_.empty() ? fault : "a table opened and never listed"; }

  std::vector<ListedTable> tables;
  std::string calls;  // "(1 " as table 1 opens, "1) " as it is listed
  std::string fault;

 private:
  std::vector<std::int64_t> open_;  // the tables opened and not yet listed, outermost first
};
