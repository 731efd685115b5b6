// The character converter on ICU: windows-31j for Shift-JIS, EUC-JP for EUC-JP.
#include "text/charset_converter.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/utf16.h>

namespace {

// Wraps one ICU converter handle per encoding; decoding and encoding each pass a whole string to
// ICU and accept the result only on success. SystemConverter hands out two shared instances. A
// handle carries conversion state, so no two threads may use the same one at once.
struct CloseConverter {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};

class IcuConverter : public CharsetConverter {
 public:
  explicit IcuConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    converter_.reset(ucnv_open(name, &status));
    if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU has no converter ") + name);
    // Stopping at the first unmapped or malformed sequence makes the converter strict: no
    // substitute character, and fallback mappings are off unless asked for.
    ucnv_setToUCallBack(converter_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    ucnv_setFallback(converter_.get(), false);
  }

  bool DecodeCharacter(std::string_view bytes, std::u16string& text) override {
    UChar units[8];
    UErrorCode status = U_ZERO_ERROR;
    // ICU resets the decoding side first, so nothing is left over from an earlier call. Truncated
    // input, or a result of more than 8 units, ends in a failure status.
    const int32_t length = ucnv_toUChars(converter_.get(), units, 8, bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    // Two units pass only as a surrogate pair: the bytes "ab" also give length 2, but 'a' is no
    // lead.
    const bool oneCodePoint = length == 1 ? !U16_IS_SURROGATE(units[0])
                                          : length == 2 && U16_IS_LEAD(units[0]) && U16_IS_TRAIL(units[1]);
    if (U_FAILURE(status) || !oneCodePoint) return false;
    text.assign(units, units + length);
    return true;
  }

  bool EncodeCharacter(std::u16string_view character, std::string& bytes) override {
    char out[16];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(converter_.get(), out, sizeof out, reinterpret_cast<const UChar*>(character.data()),
                        static_cast<int32_t>(character.size()), &status);
    // Empty input succeeds with length 0 and is refused here; `bytes` is written only on success.
    if (U_FAILURE(status) || length == 0) return false;
    bytes.assign(out, static_cast<std::size_t>(length));
    return true;
  }

 private:
  std::unique_ptr<UConverter, CloseConverter> converter_;
};

}  // namespace

// The first call opens both converters whichever encoding is asked for, so a name ICU lacks makes
// it throw for either; a later call tries again.
CharsetConverter& SystemConverter(PaneEncoding encoding) {
  static IcuConverter shiftJis("windows-31j");
  static IcuConverter eucJp("EUC-JP");
  if (encoding == PaneEncoding::kEucJp) return eucJp;
  if (encoding == PaneEncoding::kShiftJis) return shiftJis;
  throw std::invalid_argument("UTF-8 needs no converter");
}
