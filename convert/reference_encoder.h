// Writes the characters that HTML references stand for in the encoding of the input they came from.
#pragma once

#include <string>
#include <string_view>

// The conversion core knows no character sets: the caller says how a character outside ASCII
// is written. The encoding may follow from what the page declares and from the input's bytes:
// before the first reference is encoded, it is told the declaration, if any, and shown the
// bytes, each once: the whole input where it can be read again, else as far as it was read.
class ReferenceEncoder {
 public:
  virtual ~ReferenceEncoder() = default;
  // The label of the encoding the page declares (DeclaredEncodingLabel), which, where the
  // encoder knows it, stands over whatever the bytes say.
  virtual void Declare(std::string_view label) = 0;
  // The next bytes of the input.
  virtual void See(std::string_view inputBytes) = 0;
  // True once further bytes can no longer change the encoding.
  virtual bool Settled() const = 0;
  // Appends code point c (outside ASCII) in the encoding and returns true, or returns false
  // when the encoding cannot hold it.
  virtual bool Encode(char32_t c, std::string& bytes) = 0;
};

// UTF-8 whatever the input holds.
class Utf8ReferenceEncoder : public ReferenceEncoder {
 public:
  void Declare(std::string_view) override {}
  void See(std::string_view) override {}
  bool Settled() const override { return true; }
  bool Encode(char32_t c, std::string& bytes) override;
};
