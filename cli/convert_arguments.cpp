// The command line of tabuvex-convert: what it asks for, or which argument is wrong and why.
#include "cli/convert_arguments.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "convert/ascii_case.h"

// Turns the argument list into a ConvertArguments, or throws a UsageError at the first fault
// found. ParseConvertArguments first scans for a request for help or the version; without one,
// ArgumentReader walks the list once. Step sorts each argument into operand or option, and Value
// moves the same index on when an option's value is a separate argument. The small parsers turn
// words into typed values. Read checks which options go together only after the walk, since
// options may precede the operands.
const char* const kConvertUsage =
    "使い方: tabuvex-convert html|csv ファイル [--table 番号] [--columns 1,3,...|all] [--standard]\n"
    "                       [--input-encoding 文字コード] [--output-encoding 文字コード]\n"
    "                       [--output-format xlsx] [--list-tables]\n"
    "詳しくは tabuvex-convert --help\n";

namespace {

std::string Quoted(std::string_view text) { return "「" + std::string(text) + "」"; }

// "all", or column numbers from 1 to kLastColumn separated by commas.
ColumnChoice ParseColumns(std::string_view list) {
  constexpr std::uint32_t kLastColumn = 65536;
  if (list == "all") return ColumnChoice::All();
  std::vector<std::uint32_t> columns;
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    std::uint32_t column = 0;
    // At most five digits keep the sum below 100000, far from overflow. A leading zero is refused,
    // so "0" and "007" fail here, as does the empty item in "1,,3".
    const bool digits = !item.empty() && item.size() <= 5 && item[0] != '0' &&
                        std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; });
    // A malformed item leaves the column at 0 and fails on the digits test below; 65537 passes
    // that test and fails on the range.
    for (const char c : digits ? item : std::string_view()) column = column * 10 + static_cast<std::uint32_t>(c - '0');
    if (!digits || column > kLastColumn)
      throw UsageError("--columns の" + Quoted(item) +
                       "は項目の番号ではありません: 1 から 65536 をコンマで区切るか、all です");
    columns.push_back(column);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  // An empty list skips the loop and gives a choice made from no columns.
  return ColumnChoice::Of(columns);
}

SaveEncoding ParseOutputEncoding(std::string_view name) {
  if (const auto encoding = SaveEncodingOfName(name)) return *encoding;
  throw UsageError("--output-encoding の" + Quoted(name) +
                   "では書けません: shift_jis、utf-8-bom、utf-8 のどれかです");
}

PaneEncoding ParseInputEncoding(std::string_view name) {
  if (const auto encoding = PaneEncodingOfName(name)) return *encoding;
  throw UsageError("--input-encoding の" + Quoted(name) + "は読めません: utf-8、shift_jis、euc-jp のどれかです");
}

ConvertArguments::OutputFormat ParseOutputFormat(std::string_view name) {
  if (name == "xlsx") return ConvertArguments::OutputFormat::kWorkbook;
  // Both names give the value the field starts with, so a later "--output-format csv" undoes an
  // earlier xlsx.
  if (name == "csv" || name == "lines") return ConvertArguments::OutputFormat::kLines;
  throw UsageError("--output-format の" + Quoted(name) + "は書けません: xlsx です");
}

TInputKind ParseKind(std::string_view word) {
  const std::string lower = AsciiLowered(word);
  if (lower == "html") return ikHtml;
  if (lower == "csv") return ikCsv;
  throw UsageError(Quoted(word) + "は変換の向きではありません: html か csv です");
}

// Reads the operands and options in turn.
class ArgumentReader {
 public:
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}

  ConvertArguments Read() {
    // Set before the walk, so that --table replaces it.
    parsed_.request.TableText = "1";
    while (at_ < args_.size()) Step();
    // The operand counts are checked first: until the first operand is read, InputKind holds no
    // choice of the user's.
    if (operands_ == 0) throw UsageError("変換の向き (html か csv) と入力ファイルを指定してください");
    if (operands_ == 1) throw UsageError("入力ファイルを指定してください (標準入力は -)");
    if (parsed_.listTables) {
      if (parsed_.request.InputKind != ikHtml)
        throw UsageError("--list-tables は html の変換にだけ使えます: CSV に表はひとつです");
      // Compares values, not whether an option was given: --list-tables with "--output-format csv"
      // passes.
      if (parsed_.outputFormat != ConvertArguments::OutputFormat::kLines || parsed_.outputEncoding != SaveEncoding::kAsIs)
        throw UsageError("--list-tables は --output-format、--output-encoding と一緒に使えません: 一覧はファイルのバイト列のままです");
    }
    if (parsed_.outputFormat == ConvertArguments::OutputFormat::kWorkbook) {
      if (parsed_.request.InputKind != ikHtml)
        throw UsageError("--output-format=xlsx は html の変換にだけ使えます: csv の変換は HTML の表を書きます");
      if (parsed_.outputEncoding != SaveEncoding::kAsIs)
        throw UsageError("--output-format=xlsx と --output-encoding は一緒に使えません: ブックの文字コードは決まっています");
    }
    return parsed_;
  }

 private:
  void Step() {
    // The index moves on before the argument is handled, so Value finds the next one at at_.
    const std::string& arg = args_[at_++];
    // A lone "-" is an operand, standard input. After "--" everything is one, even a second "--".
    if (optionsEnded_ || arg == "-" || !arg.starts_with("-")) return Operand(arg);
    if (arg == "--") {
      optionsEnded_ = true;
      return;
    }
    // Only the first "=" splits: "--table=a=b" has the value "a=b". "--table=" attaches an empty
    // value, which differs from none and keeps Value from taking the next argument.
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const std::optional<std::string> attached =
        equals == std::string::npos ? std::nullopt : std::optional(arg.substr(equals + 1));
    if (name == "--standard") {
      if (attached) throw UsageError("--standard は値をとりません");
      parsed_.request.StandardReading = true;
    } else if (name == "--list-tables") {
      if (attached) throw UsageError("--list-tables は値をとりません");
      parsed_.listTables = true;
    } else if (name == "--table") {
      parsed_.request.TableText = Value(name, attached);
    } else if (name == "--columns") {
      parsed_.request.ColumnSelected = ParseColumns(Value(name, attached));
    } else if (name == "--output-encoding") {
      parsed_.outputEncoding = ParseOutputEncoding(Value(name, attached));
    } else if (name == "--output-format") {
      parsed_.outputFormat = ParseOutputFormat(Value(name, attached));
    } else if (name == "--input-encoding") {
      parsed_.inputEncoding = ParseInputEncoding(Value(name, attached));
    } else {
      throw UsageError(Quoted(arg) + "というオプションはありません");
    }
  }

  // The value behind "=" or the next argument, whatever it holds (a table text may begin
  // with "-").
  std::string Value(const std::string& name, const std::optional<std::string>& attached) {
    if (attached) return *attached;
    if (at_ >= args_.size()) throw UsageError(name + " の後に値がありません");
    // Stepping past the value keeps Step from reading it as an option or operand.
    return args_[at_++];
  }

  void Operand(const std::string& arg) {
    if (operands_ == 0) {
      parsed_.request.InputKind = ParseKind(arg);
    } else if (operands_ == 1) {
      parsed_.request.InputPath = arg;
    } else {
      throw UsageError(Quoted(arg) + "は余分な引数です: 入力ファイルは一つです");
    }
    ++operands_;
  }

  // A reference to the caller's list, which must outlive the reader.
  const std::vector<std::string>& args_;
  std::size_t at_ = 0;
  bool optionsEnded_ = false;
  int operands_ = 0;
  ConvertArguments parsed_;
};

}  // namespace

ConvertArguments ParseConvertArguments(const std::vector<std::string>& args) {
  // Values are not told apart here, so "--table --help" asks for help. Stopping at "--" lets a
  // file be named --help.
  for (const std::string& arg : args) {
    if (arg == "--") break;
    ConvertArguments asked;
    if (arg == "--help" || arg == "-h") asked.action = ConvertArguments::Action::kHelp;
    if (arg == "--version") asked.action = ConvertArguments::Action::kVersion;
    // The first such request on the line wins.
    if (asked.action != ConvertArguments::Action::kConvert) return asked;
  }
  return ArgumentReader(args).Read();
}
