// Tests that saving replaces files whole, keeps links and modes, and reports failures exactly.
#include "io/save_bytes.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "convert/system_reason.h"
#include "tests/case_name.h"

namespace {

namespace fs = std::filesystem;

// Spelled as code points, so a look-alike character in the source cannot pass.
std::string CannotCreate(const std::string& path, int reason) {
  return "\uFF8C\uFF67\uFF72\uFF99 " + path + " \u3092\u4F5C\u6210\u3067\u304D\u307E\u305B\u3093: " +
         SystemReason(reason);
}
std::string WriteFailed(const std::string& path, int reason) {
  return "\uFF7D\uFF84\uFF98\uFF70\uFF91\u3078\u306E\u66F8\u304D\u8FBC\u307F\uFF74\uFF97\uFF70 (\uFF8C\uFF67\uFF72\uFF99 " +
         path + "): " + SystemReason(reason);
}

std::string EveryByte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

unsigned ModeOf(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& content, unsigned mode) {
  std::ofstream(path, std::ios::binary) << content;
  ::chmod(path.c_str(), mode);
}

// Everything a save could touch in the test folder: a wrong file changed, an
// old byte left over, a link replaced or a temporary file left behind all
// show up as a difference.
struct Entry {
  std::string kind;
  std::string content;
  unsigned mode = 0;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << entry.kind << " 0" << std::oct << entry.mode << std::dec << " "
             << testing::PrintToString(entry.content);
}

using Snapshot = std::map<std::string, Entry>;

Snapshot Take(const fs::path& folder) {
  Snapshot snapshot;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    const fs::file_status status = item.symlink_status();
    Entry entry;
    if (fs::is_symlink(status)) {
      entry = {"link", fs::read_symlink(item.path()).string(), 0};
    } else if (fs::is_regular_file(status)) {
      entry = {"file", ReadFile(item.path()), ModeOf(item.path())};
    } else {
      entry = {fs::is_directory(status) ? "folder" : "special", "", ModeOf(item.path())};
    }
    snapshot[item.path().lexically_relative(folder).string()] = entry;
  }
  return snapshot;
}

// Each test works in a fresh folder and under the umask its case asks for.
template <typename Case>
class InFolder : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "tabuvex-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
    old_umask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(old_umask_);
    fs::remove_all(folder_);
  }

  fs::path folder_;
  mode_t old_umask_ = 0;
};

// The path of a file the case did not create.
std::string OutCsv(const fs::path& folder) { return (folder / "out.csv").string(); }

struct SavedCase {
  const char* name;
  // Prepares the folder and returns the path to save to.
  std::string (*prepare)(const fs::path& folder);
  mode_t umask;
  std::string bytes;
  // The file, relative to the folder, that must end up holding the bytes, and its mode.
  const char* written;
  unsigned mode;
};

// The longest name a Linux file system takes: 255 bytes.
const std::string kLongestName = std::string(251, 'n') + ".csv";

const std::vector<SavedCase> kSavedCases = {
    {"new_file", OutCsv, 022, "a,b\r\n", "out.csv", 0644},
    {"new_file_with_the_longest_name", [](const fs::path& f) { return (f / kLongestName).string(); }, 022,
     "new", kLongestName.c_str(), 0644},
    {"existing_file_with_the_longest_name",
     [](const fs::path& f) {
       WriteFile(f / kLongestName, "old", 0644);
       return (f / kLongestName).string();
     },
     022, "new", kLongestName.c_str(), 0644},
    {"new_file_under_a_strict_umask", OutCsv, 077, "a,b\r\n", "out.csv", 0600},
    {"new_empty_file", OutCsv, 022, "", "out.csv", 0644},
    {"every_byte_value", OutCsv, 022, EveryByte(), "out.csv", 0644},
    {"longer_file_replaced",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "old content that is longer\r\n", 0644);
       return (f / "out.csv").string();
     },
     022, "new", "out.csv", 0644},
    {"existing_file_emptied",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "old", 0644);
       return (f / "out.csv").string();
     },
     022, "", "out.csv", 0644},
    {"existing_permissions_kept",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "old", 0640);
       return (f / "out.csv").string();
     },
     022, "new", "out.csv", 0640},
    {"existing_permissions_win_over_the_umask",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "old", 0604);
       return (f / "out.csv").string();
     },
     077, "new", "out.csv", 0604},
    {"write_only_file",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "old", 0200);
       return (f / "out.csv").string();
     },
     022, "new", "out.csv", 0200},
    {"relative_link_into_another_folder",
     [](const fs::path& f) {
       fs::create_directory(f / "data");
       fs::create_directory(f / "links");
       WriteFile(f / "data" / "table.csv", "old content", 0640);
       fs::create_symlink("../data/table.csv", f / "links" / "out.csv");
       return (f / "links" / "out.csv").string();
     },
     022, "new", "data/table.csv", 0640},
    {"absolute_link",
     [](const fs::path& f) {
       WriteFile(f / "table.csv", "old", 0600);
       fs::create_symlink(f / "table.csv", f / "out.csv");
       return (f / "out.csv").string();
     },
     022, "new", "table.csv", 0600},
    {"link_to_a_file_not_made_yet",
     [](const fs::path& f) {
       fs::create_symlink("table.csv", f / "out.csv");
       return (f / "out.csv").string();
     },
     022, "new", "table.csv", 0644},
    {"chain_of_links",
     [](const fs::path& f) {
       WriteFile(f / "table.csv", "old", 0644);
       fs::create_symlink("table.csv", f / "middle");
       fs::create_symlink("middle", f / "out.csv");
       return (f / "out.csv").string();
     },
     022, "new", "table.csv", 0644},
};

using Saved = InFolder<SavedCase>;

TEST_P(Saved, ChangesOnlyTheTargetFile) {
  const SavedCase& c = GetParam();
  ::umask(c.umask);
  const std::string path = c.prepare(folder_);
  Snapshot expected = Take(folder_);
  expected[c.written] = {"file", c.bytes, c.mode};

  SaveBytes(path, c.bytes);

  EXPECT_EQ(Take(folder_), expected);
}

// A save written piece by piece holds the pieces in order; one dropped before Commit(), as
// a stopped save is, changes nothing and leaves no temporary file.
TEST_P(Saved, InPiecesChangesNothingUntilCommitted) {
  const SavedCase& c = GetParam();
  ::umask(c.umask);
  const std::string path = c.prepare(folder_);
  Snapshot expected = Take(folder_);
  {
    SaveStream dropped(path);
    dropped.Write(c.bytes);
    EXPECT_EQ(Take(folder_).size(), expected.size() + 1);  // the temporary file
  }
  EXPECT_EQ(Take(folder_), expected);

  SaveStream stream(path);
  const std::string_view bytes = c.bytes;
  stream.Write(bytes.substr(0, bytes.size() / 2));
  stream.Write(bytes.substr(bytes.size() / 2));
  stream.Write(bytes);
  stream.Commit();
  expected[c.written] = {"file", c.bytes + c.bytes, c.mode};
  EXPECT_EQ(Take(folder_), expected);
}

INSTANTIATE_TEST_SUITE_P(SaveBytes, Saved, testing::ValuesIn(kSavedCases), CaseName());

struct RefusedCase {
  const char* name;
  std::string (*prepare)(const fs::path& folder);
  bool write_fails;  // false: the file cannot be created
  int reason;        // the error the system gives
  // Lower than the bytes saved, it makes writing a regular file fail halfway.
  rlim_t file_size_limit = RLIM_INFINITY;
};

const std::vector<RefusedCase> kRefusedCases = {
    {"read_only_file",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "keep me", 0444);
       return (f / "out.csv").string();
     },
     false, EACCES},
    {"owner_readable_only",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "keep me", 0400);
       return (f / "out.csv").string();
     },
     false, EACCES},
    {"link_to_a_read_only_file",
     [](const fs::path& f) {
       WriteFile(f / "table.csv", "keep me", 0444);
       fs::create_symlink("table.csv", f / "out.csv");
       return (f / "out.csv").string();
     },
     false, EACCES},
    {"link_into_a_missing_folder",
     [](const fs::path& f) {
       fs::create_symlink("nowhere/table.csv", f / "out.csv");
       return (f / "out.csv").string();
     },
     false, ENOENT},
    {"missing_folder", [](const fs::path& f) { return (f / "missing" / "out.csv").string(); },
     false, ENOENT},
    {"file_used_as_a_folder",
     [](const fs::path& f) {
       WriteFile(f / "file", "keep me", 0644);
       return (f / "file" / "out.csv").string();
     },
     false, ENOTDIR},
    {"folder",
     [](const fs::path& f) {
       fs::create_directory(f / "out.csv");
       return (f / "out.csv").string();
     },
     false, EISDIR},
    {"FIFO_without_a_reader",
     [](const fs::path& f) {
       ::mkfifo((f / "out.csv").c_str(), 0644);
       return (f / "out.csv").string();
     },
     false, ENXIO},
    {"read_only_file_system",
     [](const fs::path&) { return std::string("/proc/tabuvex-save-test"); }, false, ENOENT},
    {"file_size_limit_on_a_new_file", OutCsv, true, EFBIG, 4},
    {"file_size_limit_on_an_existing_file",
     [](const fs::path& f) {
       WriteFile(f / "out.csv", "keep me", 0644);
       return (f / "out.csv").string();
     },
     true, EFBIG, 4},
    {"full_device", [](const fs::path&) { return std::string("/dev/full"); }, true, ENOSPC},
    {"link_to_a_full_device",
     [](const fs::path& f) {
       fs::create_symlink("/dev/full", f / "out.csv");
       return (f / "out.csv").string();
     },
     true, ENOSPC},
};

using Refused = InFolder<RefusedCase>;

TEST_P(Refused, ReportsTheFailureAndLeavesEverythingAsItWas) {
  const RefusedCase& c = GetParam();
  const std::string path = c.prepare(folder_);
  const Snapshot before = Take(folder_);

  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const rlimit limit{std::min(c.file_size_limit, old_limit.rlim_max), old_limit.rlim_max};
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // Past the limit write() fails with EFBIG instead of killing the process.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  try {
    SaveBytes(path, "new content");
    ADD_FAILURE() << "saved to " << path;
  } catch (const SaveError& error) {
    EXPECT_EQ(error.what(), c.write_fails ? WriteFailed(path, c.reason) : CannotCreate(path, c.reason));
  }
  std::signal(SIGXFSZ, old_handler);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);

  EXPECT_EQ(Take(folder_), before);
  // The snapshot sees only the test folder.
  EXPECT_FALSE(fs::exists("/proc/tabuvex-save-test"));
}

INSTANTIATE_TEST_SUITE_P(SaveBytes, Refused, testing::ValuesIn(kRefusedCases), CaseName());

struct DeviceCase {
  const char* name;
  std::string bytes;
};

// A device must be written in place: replacing /dev/null by a regular file
// would break the whole machine.
class NullDevice : public testing::TestWithParam<DeviceCase> {};

TEST_P(NullDevice, TakesTheBytesAndStaysADevice) {
  SaveBytes("/dev/null", GetParam().bytes);
  EXPECT_TRUE(fs::is_character_file(fs::symlink_status("/dev/null")));
}

INSTANTIATE_TEST_SUITE_P(SaveBytes, NullDevice,
                         testing::Values(DeviceCase{"empty", ""}, DeviceCase{"text", "a,b\r\n"}),
                         CaseName());

using FifoCase = DeviceCase;
using Fifo = InFolder<FifoCase>;

TEST_P(Fifo, DeliversEveryByteToTheReader) {
  const std::string path = (folder_ / "pipe").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);

  const std::string& payload = GetParam().bytes;
  std::string error;
  std::atomic<bool> finished = false;
  std::thread writer([&] {
    try {
      SaveBytes(path, payload);
    } catch (const SaveError& e) {
      error = e.what();
    }
    finished = true;
  });
  std::string received;
  std::vector<char> buffer(65536);
  while (received.size() < payload.size()) {
    pollfd ready{reader, POLLIN, 0};
    ::poll(&ready, 1, 100);
    const ssize_t n = ::read(reader, buffer.data(), buffer.size());
    if (n > 0) received.append(buffer.data(), static_cast<std::size_t>(n));
    if (n == 0 && finished) break;
  }
  writer.join();
  ::close(reader);

  EXPECT_EQ(error, "");
  EXPECT_EQ(received, payload);
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path)));
}

std::string Large() {
  std::string bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(SaveBytes, Fifo,
                         testing::Values(FifoCase{"small", "a,b\r\n"},
                                         FifoCase{"larger_than_the_pipe_buffer", Large()}),
                         CaseName());

// A reader that quits early must not take the program with it: the save fails and says why.
TEST(SaveBytes, AFifoWhoseReaderHasGoneIsAFailedWrite) {
  const fs::path folder = fs::temp_directory_path() / ("tabuvex-fifo-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const std::string path = (folder / "p.html").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SaveStream stream(path);
  ::close(reader);
  try {
    stream.Write(std::string(100'000, 'a'));
    ADD_FAILURE() << "the write went nowhere without a word";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.what(), WriteFailed(path, EPIPE));
  }
  sigset_t pending;
  ASSERT_EQ(::sigpending(&pending), 0);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
  fs::remove_all(folder);
}

std::map<std::string, std::string> Attributes(const fs::path& path) {
  std::map<std::string, std::string> values;
  std::string names(::listxattr(path.c_str(), nullptr, 0) + 1, '\0');
  names.resize(static_cast<std::size_t>(std::max<ssize_t>(::listxattr(path.c_str(), names.data(), names.size()), 0)));
  for (std::size_t at = 0; at < names.size(); at += std::strlen(names.c_str() + at) + 1) {
    std::string value(256, '\0');
    value.resize(static_cast<std::size_t>(::getxattr(path.c_str(), names.c_str() + at, value.data(), value.size())));
    values[names.c_str() + at] = value;
  }
  return values;
}

using Kept = InFolder<int>;

// Whatever the replaced file carried stays with its name: a user's attribute, an access
// control list (which also sets the mode's group bits), owner and mode.
TEST_F(Kept, AttributesAndAccessControlList) {
  const fs::path file = folder_ / "out.csv";
  WriteFile(file, "old", 0640);
  if (::setxattr(file.c_str(), "user.tabuvex.note", "checked", 7, 0) != 0)
    GTEST_SKIP() << "no user attributes on " << folder_;
  ASSERT_EQ(std::system(("setfacl -m u:nobody:rw " + file.string()).c_str()), 0);
  // A default ACL on the folder would pass to a new file; the old file's own list wins.
  ASSERT_EQ(std::system(("setfacl -d -m u:daemon:r " + folder_.string()).c_str()), 0);
  const auto before = Attributes(file);
  ASSERT_EQ(before.count("system.posix_acl_access"), 1u);
  const unsigned mode = ModeOf(file);

  SaveBytes(file.string(), "new");

  EXPECT_EQ(ReadFile(file), "new");
  EXPECT_EQ(Attributes(file), before);
  EXPECT_EQ(ModeOf(file), mode);
}

// Every name of a file with hard links shows the new text: it is the same file still.
TEST_F(Kept, HardLinks) {
  const fs::path file = folder_ / "out.csv";
  WriteFile(file, "old text, longer than the new", 0640);
  fs::create_hard_link(file, folder_ / "other-name.csv");
  struct stat before {};
  ASSERT_EQ(::stat(file.c_str(), &before), 0);

  SaveBytes(file.string(), "new");

  struct stat after {};
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Take(folder_), (Snapshot{{"out.csv", {"file", "new", 0640}}, {"other-name.csv", {"file", "new", 0640}}}));
}

// A small file system of its own (root only) runs out of room at a chosen point.
class FullDisk : public InFolder<int> {
 protected:
  void SetUp() override {
    InFolder<int>::SetUp();
    if (::mount("tabuvex", folder_.c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "no tmpfs can be mounted here";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    InFolder<int>::TearDown();
  }
  bool mounted_ = false;
};

TEST_F(FullDisk, NamesTheFileAndTheCause) {
  const std::string path = (folder_ / "out.csv").string();
  WriteFile(path, "keep me", 0644);
  const Snapshot before = Take(folder_);
  try {
    SaveBytes(path, std::string(100'000, 'a'));
    ADD_FAILURE() << "saved more than the disk holds";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.what(), WriteFailed(path, ENOSPC));
  }
  EXPECT_EQ(Take(folder_), before);
}

// Written in place, a file with hard links can run out of room halfway; its old text is
// written back, on every name.
TEST_F(FullDisk, HardLinkedFileGetsItsOldTextBack) {
  const std::string path = (folder_ / "out.csv").string();
  WriteFile(path, std::string(12'000, 'o'), 0644);
  fs::create_hard_link(path, folder_ / "other-name.csv");
  const Snapshot before = Take(folder_);
  try {
    // The new text and the copy of the old one fit beside the file; the file grown to the
    // new text's size does not.
    SaveBytes(path, std::string(30'000, 'n'));
    ADD_FAILURE() << "saved more than the disk holds";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.what(), WriteFailed(path, ENOSPC));
  }
  EXPECT_EQ(Take(folder_), before);
}

}  // namespace
