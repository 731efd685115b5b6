// Tests that saving on Windows replaces files whole and reports failures exactly.
#include "io/save_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include <winioctl.h>

#include "convert/system_reason.h"

#include "tests/case_name.h"

namespace {

namespace fs = std::filesystem;

// Runs SaveBytes and SaveStream on real files in the temporary folder and judges them by what is
// on disk afterwards. A parameterised test lets its case prepare the folder and name the target,
// takes a Snapshot, saves, and compares a second Snapshot with the expected one. The preparation
// therefore has to come before the first Snapshot. The tests for attributes, links and held files
// make their own paths. A refusal is compared with the full message, built from the path and the
// Windows error.
std::string CannotCreate(const std::string& path, DWORD reason) {
  return "ﾌｧｲﾙ " + path + " を作成できません: " + WindowsReason(reason);
}

// u8string() gives UTF-8 whatever the process code page is, and its char8_t units are copied into
// a plain string. The japanese_name case depends on this: in Shift-JIS 表 is 95 5C, and 5C is also
// the backslash.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// Binary mode keeps \r\n and 0x1A as they are. A file that cannot be opened reads as an empty
// string, just like an empty file.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

void MakeReadOnly(const fs::path& path) {
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

// Every file of the test folder with its content: a wrong file changed, an old byte left
// over or a temporary file left behind all show up as a difference.
using Snapshot = std::map<std::wstring, std::string>;

Snapshot Take(const fs::path& folder) {
  Snapshot snapshot;
  // The folder itself is not an entry, and the keys are relative to it. A missing file has no key,
  // which tells it from an empty file, whose value is an empty string.
  for (const auto& item : fs::recursive_directory_iterator(folder))
    snapshot[item.path().lexically_relative(folder).wstring()] =
        item.is_directory() ? "<folder>" : ReadFile(item.path());
  return snapshot;
}

template <typename Case>
class InFolder : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("tabuvex-save-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // A read-only file can make remove_all() fail, so the attributes are reset first.
    for (const auto& item : fs::recursive_directory_iterator(folder_))
      ::SetFileAttributesW(item.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(folder_);
  }

  fs::path folder_;
};

fs::path OutCsv(const fs::path& folder) { return folder / "out.csv"; }

std::string EveryByte() {
  std::string bytes;
  // The counter is an int because an eight-bit one never reaches 256. The bytes include NUL, CR,
  // LF and 0x1A, which a C string or a text-mode write could cut or change.
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

struct SavedCase {
  const char* name;
  fs::path (*prepare)(const fs::path& folder);
  std::string bytes;
};

const std::vector<SavedCase> kSavedCases = {
    {"new_file", OutCsv, "a,b\r\n"},
    {"new_empty_file", OutCsv, ""},
    {"every_byte_value", OutCsv, EveryByte()},
    {"longer_file_replaced",
     [](const fs::path& f) {
       // 28 old bytes against 3 new ones: writing over the file without truncating it would leave
       // 25 old bytes at the end.
       WriteFile(f / "out.csv", "old content that is longer\r\n");
       return f / "out.csv";
     },
     "new"},
    {"existing_file_emptied",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "old");
       return f / "out.csv";
     },
     ""},
    {"japanese_name", [](const fs::path& f) { return f / L"\u8868\u30BD.csv"; }, "a,b\r\n"},
};

using Saved = InFolder<SavedCase>;

TEST_P(Saved, ChangesOnlyTheTargetFile) {
  const SavedCase& c = GetParam();
  const fs::path path = c.prepare(folder_);
  Snapshot expected = Take(folder_);
  // The file name alone is the right key because the cases put their targets directly in the
  // folder. The assignment adds an entry or replaces the old content.
  expected[path.filename().wstring()] = c.bytes;

  SaveBytes(Utf8(path), c.bytes);

  EXPECT_EQ(Take(folder_), expected);
}

// A save written piece by piece holds the pieces in order; one dropped before Commit(), as
// a stopped save is, changes nothing and leaves no temporary file.
TEST_P(Saved, InPiecesChangesNothingUntilCommitted) {
  const SavedCase& c = GetParam();
  const fs::path path = c.prepare(folder_);
  Snapshot expected = Take(folder_);
  {
    // The inner block ends this stream's life before the next Snapshot, since its destructor has
    // to remove the temporary file.
    SaveStream dropped(Utf8(path));
    dropped.Write(c.bytes);
    // The count grows by one even when the target already exists, so the pieces go to a separate
    // file within the same folder.
    EXPECT_EQ(Take(folder_).size(), expected.size() + 1);  // the temporary file
  }
  EXPECT_EQ(Take(folder_), expected);

  SaveStream stream(Utf8(path));
  const std::string_view bytes = c.bytes;
  // For "a,b\r\n" the three pieces have 2, 3 and 5 bytes, 10 in all. In the empty cases each piece
  // is empty, and Commit() still has to leave an empty file.
  stream.Write(bytes.substr(0, bytes.size() / 2));
  stream.Write(bytes.substr(bytes.size() / 2));
  stream.Write(bytes);
  stream.Commit();
  expected[path.filename().wstring()] = c.bytes + c.bytes;
  EXPECT_EQ(Take(folder_), expected);
}

INSTANTIATE_TEST_SUITE_P(SaveBytes, Saved, testing::ValuesIn(kSavedCases), CaseName());

TEST(SaveBytes, KeepsTheAttributesOfTheFileItReplaces) {
  const fs::path path = fs::temp_directory_path() / "tabuvex-hidden.csv";
  WriteFile(path, "old");
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
  SaveBytes(Utf8(path), "new");
  EXPECT_EQ(ReadFile(path), "new");
  // GetFileAttributesW returns a value with all bits set for a missing file, so this check relies
  // on the content check before it.
  EXPECT_NE(::GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
  ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  fs::remove(path);
}

// Saving through a symbolic link writes the file it names; the link stays a link.
TEST(SaveBytes, KeepsASymbolicLinkAndWritesItsTarget) {
  const fs::path folder = fs::temp_directory_path() / "tabuvex-link";
  fs::create_directories(folder);
  WriteFile(folder / "table.csv", "old");
  if (!::CreateSymbolicLinkW((folder / "out.csv").c_str(), (folder / "table.csv").c_str(), 0))
    GTEST_SKIP() << "no symbolic links here: error " << ::GetLastError();
  // Wine 8 makes a link it cannot read back.
  const HANDLE link = ::CreateFileW((folder / "out.csv").c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  std::vector<char> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD size = 0;
  const bool readable = link != INVALID_HANDLE_VALUE &&
                        ::DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                          static_cast<DWORD>(data.size()), &size, nullptr);
  // Read before CloseHandle() and remove_all(), either of which can overwrite the thread's last
  // error.
  const DWORD readError = ::GetLastError();
  if (link != INVALID_HANDLE_VALUE) ::CloseHandle(link);
  if (!readable) {
    fs::remove_all(folder);
    GTEST_SKIP() << "symbolic links cannot be read back here: error " << readError;
  }
  SaveBytes(Utf8(folder / "out.csv"), "new");
  EXPECT_NE(::GetFileAttributesW((folder / "out.csv").c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u);
  EXPECT_EQ(ReadFile(folder / "table.csv"), "new");
  EXPECT_EQ(Take(folder).size(), 2u);

  fs::remove_all(folder);
}

struct RefusedCase {
  const char* name;
  fs::path (*prepare)(const fs::path& folder);
  DWORD reason;  // the error Windows gives
};

const std::vector<RefusedCase> kRefusedCases = {
    {"read_only_file",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "keep me");
       // The content has to go in first, because a read-only file can no longer be opened for
       // writing.
       MakeReadOnly(f / "out.csv");
       return f / "out.csv";
     },
     ERROR_ACCESS_DENIED},
    {"missing_folder", [](const fs::path& f) { return f / "missing" / "out.csv"; }, ERROR_DIRECTORY},
    {"file_used_as_a_folder",
     [](const fs::path& f) {
       WriteFile(f / "file", "keep me");
       return f / "file" / "out.csv";
     },
     ERROR_DIRECTORY},
    {"folder",
     [](const fs::path& f) {
       fs::create_directory(f / "out.csv");
       return f / "out.csv";
     },
     ERROR_ACCESS_DENIED},
};

using Refused = InFolder<RefusedCase>;

TEST_P(Refused, ReportsTheFailureAndLeavesEverythingAsItWas) {
  const fs::path path = GetParam().prepare(folder_);
  const Snapshot before = Take(folder_);
  try {
    SaveBytes(Utf8(path), "new content");
    // Reached only if SaveBytes returns without throwing; an exception of another type fails the
    // test through GoogleTest.
    ADD_FAILURE() << "saved to " << Utf8(path);
  } catch (const SaveError& error) {
    EXPECT_EQ(error.what(), CannotCreate(Utf8(path), GetParam().reason));
  }
  EXPECT_EQ(Take(folder_), before);
}

INSTANTIATE_TEST_SUITE_P(SaveBytes, Refused, testing::ValuesIn(kRefusedCases), CaseName());

// Another program holding the file open without sharing it keeps it from being replaced.
TEST(SaveBytes, RefusesAFileThatIsHeldOpen) {
  const fs::path folder = fs::temp_directory_path() / "tabuvex-held";
  fs::create_directories(folder);
  const fs::path path = folder / "out.csv";
  WriteFile(path, "keep me");
  const Snapshot before = Take(folder);
  const HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(SaveBytes(Utf8(path), "new"), SaveError);
  ::CloseHandle(held);
  // The handle must be closed by now: while it is held without sharing, ReadFile() cannot open the
  // file and would return an empty string.
  EXPECT_EQ(Take(folder), before);
  fs::remove_all(folder);
}

}  // namespace
