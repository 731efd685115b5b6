// tabuvex-convert: runs one conversion from the command line and writes the bytes that the
// result pane would hold, for batch work and for measuring speed without the window.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <langinfo.h>

#include <unistd.h>

#include "convert/convert_command.h"
#include "convert/convert_error.h"
#include "kernels/byte_kernels.h"
#include "text/pane_encoding.h"
#include "text/pane_text.h"
#include "text/reference_encoding.h"
#include "text/save_encoding.h"

namespace {

constexpr int kBadArguments = 2;
constexpr int kBadTableText = 4;
constexpr int kBadInputFile = 5;
constexpr int kOutOfMemory = 6;
constexpr int kInputChanged = 7;
constexpr int kCannotEncode = 8;

// Each appended line is followed by CR LF, as in a pane filled by conversions only. Lines are
// gathered and written in large pieces, which spares two locked stream calls per line.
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
    std::fwrite(store_.get(), 1, used_, stdout);
    used_ = 0;
  }

 private:
  const CrLfCopy copyWithCrLf_ = FastestKernels().copyWithCrLf;
  std::size_t size_ = std::size_t{2} << 20;
  std::unique_ptr<char[]> store_ = std::make_unique_for_overwrite<char[]>(size_);
  std::size_t used_ = 0;
};

// Writes the lines as Save writes the pane in another code: read in the encoding that the
// pane would choose for them, then written in the target code, each line ended by CR LF.
class RecodingSink : public OutputSink {
 public:
  RecodingSink(PaneEncoding systemEncoding, SaveEncoding target)
      : encoding_(systemEncoding, true), encoder_(systemEncoding, target) {}

  void AppendLines(std::string_view lines) override {
    gathered_ += lines;
    if (gathered_.size() >= kPieceSize) Write();
  }
  void EnableSave() override {}

  // As StdoutSink::Write. Throws UnencodableText for a character the target cannot hold;
  // nothing of the piece that holds it is written.
  void Write() {
    const PaneEncoding encoding = encoding_.ForPiece(gathered_);
    const std::string bytes = encoder_.Encode(BytesToPaneText(gathered_, encoding));
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    gathered_.clear();
  }

 private:
  // The pane takes a conversion's lines in pieces of this size, and its encoding is chosen
  // by the first piece that says something; the same pieces choose the same here.
  static constexpr std::size_t kPieceSize = 1 << 16;

  PaneEncodingChoice encoding_;
  SaveEncoder encoder_;
  std::string gathered_;
};

int Usage() {
  std::cerr << "usage: tabuvex-convert html|csv FILE [--table TEXT] [--columns 1,3,...] [--standard]\n"
               "                       [--output-encoding CODE]\n";
  return kBadArguments;
}

constexpr std::string_view kHelp =
    "使い方: tabuvex-convert html|csv ファイル [--table 番号] [--columns 1,3,...] [--standard]\n"
    "                       [--output-encoding 文字コード]\n"
    "変換ボタンを一度押したときに空の編集内容に入るバイト列を、標準出力に書きます\n"
    "（各行の後に CR LF）。既定では文字コードは変換しません。\n"
    "  html        HTML ファイルの表を CSV にする\n"
    "  csv         CSV ファイルを HTML の表にする\n"
    "  ファイル    入力ファイル。- は標準入力\n"
    "  --table     何番目の表か。表の指定欄に入れる文字そのまま（既定 1、HTML のみ）\n"
    "  --columns   取り出す項目、左から何番目か（1～8 をコンマで区切る。既定はなし）\n"
    "  --standard  標準の読み方。CSV は RFC 4180 の規則で、HTML は HTML の標準の規則で読む\n"
    "              （既定は従来の読み方）\n"
    "  --output-encoding  保存ダイアログの文字コードと同じく、この文字コードで書く:\n"
    "              shift_jis（Excel 用）、utf-8-bom（BOM 付き）、utf-8。既定は元のまま\n"
    "  --help      この説明を表示する\n"
    "  --version   版を表示する\n"
    "終了状態: 0 成功、1 標準出力に書けない、2 引数の誤り、4 表の番号が数値でない、\n"
    "5 入力ファイルを開けない・読めない、6 メモリが不足している、\n"
    "7 入力ファイルが読み込み中に変わった（それまでの行は書き出す）、\n"
    "8 その文字コードで書けない文字がある\n"
    "\n"
    "Usage: tabuvex-convert html|csv FILE [--table NUMBER] [--columns 1,3,...] [--standard]\n"
    "                       [--output-encoding CODE]\n"
    "Writes to standard output the bytes that one press of Convert puts into an empty\n"
    "result pane (each line followed by CR LF). By default no character set is converted.\n"
    "  html        the table of an HTML file to CSV\n"
    "  csv         a CSV file to an HTML table\n"
    "  FILE        the input file; - is standard input\n"
    "  --table     which table, the text of the table box as typed (default 1, HTML only)\n"
    "  --columns   the columns to take, counted from the left (1 to 8, comma-separated;\n"
    "              default none)\n"
    "  --standard  the standard reading: CSV by the rules of RFC 4180, HTML by those of the\n"
    "              HTML standard (default: the classic reading)\n"
    "  --output-encoding  write in this code, as the save dialog's choice does:\n"
    "              shift_jis (for Excel), utf-8-bom (with a byte order mark), utf-8;\n"
    "              default as is\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "Exit status: 0 done, 1 standard output cannot be written, 2 bad arguments,\n"
    "4 table number not a number, 5 input file cannot be opened or read, 6 out of memory,\n"
    "7 input file changed while it was read (the lines before are written),\n"
    "8 a character the code cannot hold\n";

std::optional<ColumnFlags> ParseColumns(std::string_view list) {
  ColumnFlags columns{};
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view item = list.substr(0, comma);
    if (item.size() != 1 || item[0] < '1' || item[0] > '8') return std::nullopt;
    columns[static_cast<std::size_t>(item[0] - '1')] = true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return columns;
}

// Reads "--name VALUE" or "--name=VALUE" at args[i]; advances i past what it used.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& i,
                                       std::string_view name) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) return std::nullopt;
    i += 2;
    return args[i - 1];
  }
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    ++i;
    return arg.substr(name.size() + 1);
  }
  return std::nullopt;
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
  }
  try {
    sink.Write();
  } catch (const UnencodableText& error) {
    std::cerr << error.what() << '\n';
    return kCannotEncode;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The system's reasons for a failure come in the user's language; the bytes converted
  // depend on no locale.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kHelp;
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "tabuvex-convert " TABUVEX_VERSION "\n";
    return 0;
  }
  if (args.size() < 2) return Usage();

  TInputKind kind = ikNone;
  if (args[0] == "html") kind = ikHtml;
  else if (args[0] == "csv") kind = ikCsv;
  else return Usage();
  ConvertRequest request{.InputKind = kind, .InputPath = args[1], .TableText = std::string(1, '1')};
  // Standard input is read from where it stands, as it was handed over: opened again by its
  // name, a file would start over and a socket could not be opened at all.
  if (args[1] == "-") {
    request.InputPath = "/dev/stdin";
    request.InputDescriptor = STDIN_FILENO;
  }
  SaveEncoding target = SaveEncoding::kAsIs;

  for (std::size_t i = 2; i < args.size();) {
    if (const auto table = OptionValue(args, i, "--table")) {
      request.TableText = *table;
    } else if (args[i] == "--standard") {
      request.StandardReading = true;
      ++i;
    } else if (const auto code = OptionValue(args, i, "--output-encoding")) {
      const auto chosen = SaveEncodingOfKey(*code);
      if (!chosen) return Usage();
      target = *chosen;
    } else if (const auto list = OptionValue(args, i, "--columns")) {
      const auto columns = ParseColumns(*list);
      if (!columns) return Usage();
      request.ColumnSelected = *columns;
    } else {
      return Usage();
    }
  }

  // References outside ASCII are written as the input is written, or else in the system's
  // encoding, which the window's pane starts in.
  std::setlocale(LC_CTYPE, "");
  const PaneEncoding systemEncoding = PaneEncodingForCharset(nl_langinfo(CODESET));
  InputReferenceEncoder references(systemEncoding);
  request.References = &references;

  int status = 0;
  if (target == SaveEncoding::kAsIs) {
    StdoutSink sink;
    status = RunConversion(request, sink);
  } else {
    // The pane starts in the system's encoding, as the window's does.
    RecodingSink sink(systemEncoding, target);
    status = RunConversion(request, sink);
  }
  // A failed write leaves the error indicator set even when nothing was left to flush.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("tabuvex-convert: standard output");
    return 1;
  }
  return status;
}
