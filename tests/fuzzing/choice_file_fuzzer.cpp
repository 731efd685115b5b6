// Fuzzes the settings file's reading: any file gives choices that pass their checks, and the
// choices written back read back as themselves.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "settings/choice_file.h"
#include "settings/remembered_choices.h"
#include "tests/fuzzing/fuzz_failure.h"

namespace {

// The entries of a file's text, as the settings file gives them.
class TextStore : public ChoiceStore {
 public:
  explicit TextStore(std::string_view text) : entries_(ParseChoiceFile(text)) {}

  std::optional<std::string> Read(const std::string& key) override {
    const auto found = entries_.find(key);
    if (found == entries_.end()) return std::nullopt;
    return found->second;
  }
  void Write(const Entries&) override {}

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TextStore file(text);
  const ChoiceStore::Entries kept = ChoiceEntries(ReadChoices(file));
  TextStore written(FormatChoiceFile(kept));
  if (ChoiceEntries(ReadChoices(written)) != kept) FailOnInput("choices written back", data, size);
  // Every line the parser takes is written back as it was taken.
  ChoiceStore::Entries entries;
  for (const auto& [key, value] : ParseChoiceFile(text))
    if (value.find_first_of("\r\n") == std::string::npos) entries.emplace_back(key, value);
  const auto parsedAgain = ParseChoiceFile(FormatChoiceFile(entries));
  if (ChoiceStore::Entries(parsedAgain.begin(), parsedAgain.end()) != entries)
    FailOnInput("entries written back", data, size);
  return 0;
}
