// tabuvex-convert: runs one conversion from the command line and writes the bytes that the
// result pane would hold, for batch work and for measuring speed without the window.
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <langinfo.h>

#include <unistd.h>

#include "cli/convert_arguments.h"
#include "convert/convert_command.h"
#include "convert/convert_error.h"
#include "convert/table_list.h"
#include "engine/pane_piece_writer.h"
#include "kernels/byte_kernels.h"
#include "text/pane_encoding.h"
#include "text/pane_text.h"
#include "text/reference_encoding.h"
#include "text/save_encoding.h"
#include "xlsx/workbook_error.h"
#include "xlsx/workbook_writer.h"

namespace {

constexpr int kCannotWrite = 1;
constexpr int kBadArguments = 2;
constexpr int kBadTableText = 4;
constexpr int kBadInputFile = 5;
constexpr int kOutOfMemory = 6;
constexpr int kInputChanged = 7;
constexpr int kCannotEncode = 8;
constexpr int kNoSuchTable = 9;
// Made at start: when memory has run out, the message must not need any.
const std::string kOutOfMemoryText = OutOfMemoryError().what();

// Standard output cannot be written (a full disk, a reader that has gone): nothing more is
// converted.
class OutputFailed : public std::exception {
 public:
  const char* what() const noexcept override { return "standard output"; }
};

void WriteOut(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) throw OutputFailed();
}

// Each appended line is followed by CR LF, as in a pane filled by conversions only. Lines are
// gathered and written in large batches, which spares two locked stream calls per line.
class StdoutSink : public OutputSink {
 public:
  void AppendLines(std::string_view lines) override {
    // The lines take at most twice their size, and the copy may write a little past them.
    const std::size_t most = 2 * lines.size() + kKernelSlack;
    if (used_ + most > size_) {
      Write();
      if (most > size_) {
        size_ = most;
        store_ = std::make_unique_for_overwrite<char[]>(size_);
      }
    }
    char* const start = store_.get();
    used_ = static_cast<std::size_t>(
        copyWithCrLf_(lines.data(), lines.data() + lines.size(), start + used_) - start);
  }
  void EnableSave() override {}

  // Hands the gathered lines to standard output; called once more after the conversion,
  // whether it ended well or not, so that the lines given before an error come out.
  void Write() {
    WriteOut({store_.get(), used_});
    used_ = 0;
  }

 private:
  const CrLfCopy copyWithCrLf_ = FastestKernels().copyWithCrLf;
  std::size_t size_ = std::size_t{2} << 20;
  std::unique_ptr<char[]> store_ = std::make_unique_for_overwrite<char[]>(size_);
  std::size_t used_ = 0;
};

// Writes the lines as Save writes the pane in another code: read in the input's encoding when
// it is given, else shown as an empty pane in the system's encoding would show them, in the
// encoding their bytes choose; then written in the target code, each line ended by CR LF.
class RecodingSink : public OutputSink {
 public:
  using Writer = std::function<void(std::string_view bytes)>;
  RecodingSink(PaneEncoding systemEncoding, std::optional<PaneEncoding> inputEncoding, SaveEncoding target,
               Writer write)
      : encoder_(inputEncoding.value_or(systemEncoding), target),
        pane_(true, inputEncoding.value_or(systemEncoding), !inputEncoding, kPieceBytes,
              [this](std::u16string&& piece) { WritePiece(piece); }),
        write_(std::move(write)) {}

  void AppendLines(std::string_view lines) override { pane_.AppendLines(lines); }
  void EnableSave() override {}

  // As StdoutSink::Write. Throws UnencodableText for a character the target cannot hold;
  // nothing of the piece that holds it is written.
  void Write() { pane_.Finish(); }
  // The encoding the page declares, which the pane, choosing, takes.
  void FollowDeclaration(PaneEncoding declared) { pane_.FollowDeclaration(declared); }

 private:
  // Any size gives the same text; this one keeps what is gathered small.
  static constexpr std::size_t kPieceBytes = 1 << 16;

  void WritePiece(std::u16string_view piece) {
    encoder_.PaneShows(pane_.Encoding());
    write_(encoder_.Encode(piece));
  }

  SaveEncoder encoder_;
  PanePieceWriter pane_;
  Writer write_;
};


constexpr std::string_view kHelp =
    "使い方: tabuvex-convert html|csv ファイル [--table 番号] [--columns 1,3,...|all] [--standard]\n"
    "                       [--input-encoding 文字コード] [--output-encoding 文字コード]\n"
    "                       [--output-format xlsx] [--list-tables [--standard]]\n"
    "変換ボタンを一度押したときに空の編集内容に入るバイト列を、標準出力に書きます\n"
    "（各行の後に CR LF）。既定では文字コードは変換しません。オプションはどの順でもよく、\n"
    "-- の後はすべてファイル名です。文字コードの名前は大文字小文字、- と _ を区別しません。\n"
    "  html        HTML ファイルの表を CSV にする\n"
    "  csv         CSV ファイルを HTML の表にする\n"
    "  ファイル    入力ファイル。- は標準入力\n"
    "  --table     何番目の表か。表の指定欄に入れる文字そのまま（既定 1、HTML のみ）\n"
    "  --columns   取り出す項目、左から何番目か（1～65536 をコンマで区切る。all はすべての\n"
    "              項目。既定はなし）\n"
    "  --standard  標準の読み方。CSV は RFC 4180 の規則で、HTML は HTML の標準の規則で読む\n"
    "              （既定は従来の読み方）\n"
    "  --input-encoding  入力のバイト列をこの文字コードで読む（文字参照と --output-encoding\n"
    "              のため）: utf-8、shift_jis（cp932）、euc-jp。既定は編集内容と同じく\n"
    "              バイト列から選ぶ\n"
    "  --output-encoding  保存ダイアログの文字コードと同じく、この文字コードで書く:\n"
    "              shift_jis（Excel 用）、utf-8-bom（BOM 付き）、utf-8。既定は元のまま\n"
    "  --output-format xlsx  CSV の行の代わりに Excel ブックを書く（HTML のみ）。\n"
    "              数字だけの欄でも 007 や 1,200 は文字のまま\n"
    "  --list-tables  変換せずに、表の一覧を書く（HTML のみ）。一行に一つの表、タブ区切りで\n"
    "              番号、行数、列数、深さ（入れ子の表は 1 以上）、見出しか最初の行の先頭\n"
    "              60 文字（ファイルのバイト列のまま）。--standard があれば標準の読み方で\n"
    "              数える（コメントやスクリプトの中の表は数えず、列数は結合のあと）\n"
    "  --help      この説明を表示する\n"
    "  --version   版を表示する\n"
    "終了状態: 0 成功、1 標準出力に書けない、2 引数の誤り（どの引数がなぜ誤りかを\n"
    "標準エラー出力に書く）、4 表の番号が数値でない、\n"
    "5 入力ファイルを開けない・読めない、6 メモリが不足している、\n"
    "7 入力ファイルが読み込み中に変わった（それまでの行は書き出す）、\n"
    "8 その文字コードで書けない文字がある、または Excel ブックに入らない、\n"
    "9 その番号の表がない（何個あるかを標準エラー出力に書く）\n"
    "\n"
    "Usage: tabuvex-convert html|csv FILE [--table NUMBER] [--columns 1,3,...|all] [--standard]\n"
    "                       [--input-encoding CODE] [--output-encoding CODE]\n"
    "                       [--output-format xlsx] [--list-tables [--standard]]\n"
    "Writes to standard output the bytes that one press of Convert puts into an empty\n"
    "result pane (each line followed by CR LF). By default no character set is converted.\n"
    "Options may come in any order; after -- every argument is a file name. Names of codes\n"
    "are taken in any case, with or without - and _.\n"
    "  html        the table of an HTML file to CSV\n"
    "  csv         a CSV file to an HTML table\n"
    "  FILE        the input file; - is standard input\n"
    "  --table     which table, the text of the table box as typed (default 1, HTML only)\n"
    "  --columns   the columns to take, counted from the left (1 to 65536, comma-separated,\n"
    "              or all for every column; default none)\n"
    "  --standard  the standard reading: CSV by the rules of RFC 4180, HTML by those of the\n"
    "              HTML standard (default: the classic reading)\n"
    "  --input-encoding  read the input's bytes in this code (for references and\n"
    "              --output-encoding): utf-8, shift_jis (cp932), euc-jp; default: chosen\n"
    "              from the bytes, as the pane chooses\n"
    "  --output-encoding  write in this code, as the save dialog's choice does:\n"
    "              shift_jis (for Excel), utf-8-bom (with a byte order mark), utf-8;\n"
    "              default as is\n"
    "  --output-format xlsx  write an Excel workbook of the CSV lines instead (HTML only);\n"
    "              007 and 1,200 stay text\n"
    "  --list-tables  list the tables instead of converting (HTML only): one line per table,\n"
    "              tab-separated: number, rows, columns, depth (1 and more when nested), and\n"
    "              its caption or first row, its first 60 characters, in the file's bytes;\n"
    "              counted as the reading counts them: with --standard no tables in\n"
    "              comments or scripts, and columns after colspan and rowspan\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "Exit status: 0 done, 1 standard output cannot be written, 2 bad arguments (which one\n"
    "and why, on standard error, in Japanese),\n"
    "4 table number not a number, 5 input file cannot be opened or read, 6 out of memory,\n"
    "7 input file changed while it was read (the lines before are written),\n"
    "8 a character the code cannot hold, or more than a workbook holds,\n"
    "9 no table has that number (how many there are, on standard error)\n";

// One line per table: number, rows, columns, depth and text, separated by tabs; a tab or line
// break in the text is a blank. Lines come out in the order of the numbers, each as soon as
// every table before it is written: a table listed inside one still open waits for it, its
// line kept (no entry is).
class ListLines : public TableListSink {
 public:
  void Opened(std::int64_t, std::int64_t, std::int64_t) override { lines_.emplace_back(); }
  void Listed(ListedTable&& table) override {
    Line& line = lines_[static_cast<std::size_t>(table.number - firstNumber_)];
    line.start = waiting_.size();
    waiting_ += std::to_string(table.number) + '\t' + std::to_string(table.rows) + '\t' +
                std::to_string(table.columns) + '\t' + std::to_string(table.depth) + '\t';
    for (const char c : table.text) waiting_ += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
    waiting_ += '\n';
    line.size = waiting_.size() - line.start;
    for (; !lines_.empty() && lines_.front().size != 0; lines_.pop_front(), ++firstNumber_)
      WriteOut(std::string_view(waiting_).substr(lines_.front().start, lines_.front().size));
    if (lines_.empty()) waiting_.clear();
  }

 private:
  // Where a table's line stands in waiting_; no size until the table is listed.
  struct Line {
    std::size_t start = 0;
    std::size_t size = 0;
  };
  std::deque<Line> lines_;  // of the tables opened and not yet written, from firstNumber_
  std::int64_t firstNumber_ = 1;
  std::string waiting_;  // the lines listed since every line before was written
};

// Lists the tables of the file; returns the exit status.
int RunList(const ConvertRequest& request) {
  ListLines lines;
  try {
    ListTables(request.InputPath, lines, request.StandardReading ? ListReading::kStandard : ListReading::kClassic,
               nullptr, request.InputDescriptor, request.References);
  } catch (const InputChangedError& error) {
    std::cerr << error.what() << '\n';
    return kInputChanged;
  } catch (const InputFileError& error) {
    std::cerr << error.what() << '\n';
    return kBadInputFile;
  } catch (const OutOfMemoryError& error) {
    std::cerr << error.what() << '\n';
    return kOutOfMemory;
  }
  return 0;
}

// Runs the conversion into the sink and writes what it gathered, also after an error; returns
// the exit status.
template <typename Sink>
int RunConversion(const ConvertRequest& request, Sink& sink) {
  int status = 0;
  try {
    Convert(request, sink);
  } catch (const TableNumberError& error) {
    std::cerr << error.what() << '\n';
    status = kBadTableText;
  } catch (const MissingTableError& error) {
    std::cerr << error.what() << '\n';
    status = kNoSuchTable;
  } catch (const InputChangedError& error) {
    std::cerr << error.what() << '\n';
    status = kInputChanged;
  } catch (const InputFileError& error) {
    std::cerr << error.what() << '\n';
    status = kBadInputFile;
  } catch (const OutOfMemoryError& error) {
    std::cerr << error.what() << '\n';
    status = kOutOfMemory;
  } catch (const UnencodableText& error) {
    // Nothing more is written: the file would lack the line.
    std::cerr << error.what() << '\n';
    return kCannotEncode;
  } catch (const WorkbookError& error) {
    std::cerr << error.what() << '\n';
    return kCannotEncode;
  }
  try {
    sink.Write();
  } catch (const UnencodableText& error) {
    std::cerr << error.what() << '\n';
    return kCannotEncode;
  } catch (const WorkbookError& error) {
    std::cerr << error.what() << '\n';
    return kCannotEncode;
  } catch (const std::bad_alloc&) {
    // The recoding of the last lines needs memory too; the message is said once.
    if (status != kOutOfMemory) std::cerr << kOutOfMemoryText << '\n';
    return kOutOfMemory;
  }
  return status;
}

// The lines as the pane would show them, written as UTF-8 into a workbook. A workbook cut
// short is no workbook: after an error nothing more is written, and the status says so.
int RunWorkbook(const ConvertRequest& request, PaneEncoding systemEncoding,
                std::optional<PaneEncoding> inputEncoding, InputReferenceEncoder& foundReferences) {
  WorkbookWriter workbook(WriteOut);
  RecodingSink sink(systemEncoding, inputEncoding, SaveEncoding::kUtf8,
                    [&](std::string_view bytes) { workbook.Write(bytes); });
  foundReferences.OnDeclared([&sink](PaneEncoding declared) { sink.FollowDeclaration(declared); });
  const int status = RunConversion(request, sink);
  if (status != 0) return status;
  try {
    workbook.Finish();
  } catch (const WorkbookError& error) {
    std::cerr << error.what() << '\n';
    return kCannotEncode;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The system's reasons for a failure come in the user's language; the bytes converted
  // depend on no locale.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  ConvertArguments arguments;
  try {
    arguments = ParseConvertArguments(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& error) {
    std::cerr << "tabuvex-convert: " << error.what() << '\n' << kConvertUsage;
    return kBadArguments;
  }
  if (arguments.action == ConvertArguments::Action::kHelp) {
    std::cout << kHelp;
    return 0;
  }
  if (arguments.action == ConvertArguments::Action::kVersion) {
    std::cout << "tabuvex-convert " TABUVEX_VERSION "\n";
    return 0;
  }
  ConvertRequest& request = arguments.request;
  // Standard input is read from where it stands, as it was handed over: opened again by its
  // name, a file would start over and a socket could not be opened at all.
  if (request.InputPath == "-") {
    request.InputPath = "/dev/stdin";
    request.InputDescriptor = STDIN_FILENO;
  }

  // Unless the input's encoding is given, references outside ASCII are written as the input
  // is written, or else in the system's encoding, which the window's pane starts in.
  const PaneEncoding systemEncoding = PaneEncodingForCharset(nl_langinfo(CODESET));
  InputReferenceEncoder foundReferences(systemEncoding);
  std::optional<FixedReferenceEncoder> givenReferences;
  if (arguments.inputEncoding) givenReferences.emplace(*arguments.inputEncoding);
  request.References = givenReferences ? static_cast<ReferenceEncoder*>(&*givenReferences) : &foundReferences;

  // A reader that has gone is a failed write, status 1, not the end of the program by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  int status = 0;
  try {
    if (arguments.listTables) {
      status = RunList(request);
    } else if (arguments.outputFormat == ConvertArguments::OutputFormat::kWorkbook) {
      status = RunWorkbook(request, systemEncoding, arguments.inputEncoding, foundReferences);
    } else if (arguments.outputEncoding == SaveEncoding::kAsIs) {
      StdoutSink sink;
      status = RunConversion(request, sink);
    } else {
      RecodingSink sink(systemEncoding, arguments.inputEncoding, arguments.outputEncoding, WriteOut);
      // The standard reading's page may declare its encoding, which the pane then shows.
      foundReferences.OnDeclared([&sink](PaneEncoding declared) { sink.FollowDeclaration(declared); });
      status = RunConversion(request, sink);
    }
  } catch (const OutputFailed&) {
    std::perror("tabuvex-convert: standard output");
    return kCannotWrite;
  } catch (const std::bad_alloc&) {
    // Before the conversion started (its sinks' stores) or after it ended.
    std::cerr << kOutOfMemoryText << '\n';
    return kOutOfMemory;
  }
  // A failed write leaves the error indicator set even when nothing was left to flush.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("tabuvex-convert: standard output");
    return kCannotWrite;
  }
  return status;
}
