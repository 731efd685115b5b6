// The byte kernels written once over a vector of bytes, and built once per instruction set: a
// variant's file defines `Bytes` (a vector of Bytes::kWidth bytes), `Marks` (which of a vector's
// bytes a test found), ListGroup and the KERNEL attribute that builds a function for its
// instruction set, then includes this file inside its own namespace. No include here, and no
// include guard: each variant includes it once.
//
// Bytes gives Load and Store of kWidth bytes, Equal(c), Below(limit) and NonAscii(), each the
// Marks of the bytes it finds, and LowBytes(first, second), the low byte of each UTF-16 unit of
// two vectors, in order. Marks gives None(), | between two, Bits() (a bit per marked
// byte, bit k for byte k) and Any(), whether it marks one. ListGroup(at, bits, base) appends
// base plus the offset of each set bit of a group's bits, and may write up to sixteen positions
// past them.

constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = 26;

KERNEL bool ScanMarks(const char* bytes, std::size_t size, char mark, std::uint32_t* positions) {
  Marks unwanted = Marks::None();
  std::uint32_t* at = positions;
  for (std::size_t group = 0; group < size; group += kMarkGroup) {
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < kMarkGroup; k += Bytes::kWidth) {
      const Bytes chunk = Bytes::Load(bytes + group + k);
      bits |= std::uint64_t{(chunk.Equal(mark) | chunk.Equal('\n')).Bits()} << k;
      unwanted = unwanted | chunk.Equal(kCarriageReturn) | chunk.Equal(kEndOfText);
    }
    at = ListGroup(at, bits, group);
  }
  *at = static_cast<std::uint32_t>(size);
  return unwanted.Any();
}

// A vector of bytes at a time, and no branch on whether it holds a line feed: the bytes from the
// line feed on are stored a second time, one byte further on, behind a carriage return. Without
// one, that second store and the carriage return land where the next vector is stored.
KERNEL char* CopyWithCrLf(const char* from, const char* end, char* out) {
  constexpr std::size_t kWidth = Bytes::kWidth;
  static_assert(kWidth + 2 <= kKernelSlack);  // what the second store writes past the copy
  // The second load reads up to a vector past the one copied.
  while (static_cast<std::size_t>(end - from) >= 2 * kWidth) {
    const Bytes chunk = Bytes::Load(from);
    const auto found = chunk.Equal('\n').Bits();
    if ((found & (found - 1)) != 0) {
      // Lines this short are rare: byte by byte.
      for (std::size_t k = 0; k < kWidth; ++k) {
        if (from[k] == '\n') *out++ = '\r';
        *out++ = from[k];
      }
      from += kWidth;
      continue;
    }
    const std::size_t lineFeed = found != 0 ? static_cast<std::size_t>(LowestSetBit(found)) : kWidth;
    chunk.Store(out);
    Bytes::Load(from + lineFeed).Store(out + lineFeed + 1);
    out[lineFeed] = '\r';
    from += kWidth;
    out += kWidth + (found != 0);
  }
  for (; from < end; ++from) {
    if (*from == '\n') *out++ = '\r';
    *out++ = *from;
  }
  return out;
}

// What is written past the text is written over by what comes next.
KERNEL std::size_t CopyPlainRun(char* out, const char* text, std::size_t length) {
  static_assert(Bytes::kWidth <= kKernelSlack);
  for (std::size_t done = 0;; done += Bytes::kWidth) {
    const Bytes chunk = Bytes::Load(text + done);
    chunk.Store(out + done);
    auto stops = (chunk.Equal('&') | chunk.Equal('<') | chunk.Equal('>') | chunk.Equal('"') | chunk.Equal('\n')).Bits();
    const std::size_t left = length - done;
    if (left < Bytes::kWidth) stops |= decltype(stops){1} << left;
    if (stops != 0) return done + static_cast<std::size_t>(LowestSetBit(stops));
  }
}

// A pair at the end of one group and the start of the next is a pair too.
KERNEL void MarkUnplain(const char* bytes, std::size_t size, std::uint64_t* bits) {
  static_assert(kMarkGroup == 64, "a word of bits for a group");
  std::uint64_t spaceBefore = 0;
  std::uint64_t c2Before = 0;
  for (std::size_t group = 0; group < size; group += kMarkGroup) {
    std::uint64_t spaces = 0;
    std::uint64_t other = 0;
    std::uint64_t c2 = 0;
    std::uint64_t a0 = 0;
    for (std::size_t k = 0; k < kMarkGroup; k += Bytes::kWidth) {
      const Bytes chunk = Bytes::Load(bytes + group + k);
      spaces |= std::uint64_t{chunk.Equal(' ').Bits()} << k;
      other |= std::uint64_t{(chunk.Below(0x21) | chunk.Equal('&') | chunk.Equal('"')).Bits()} << k;
      c2 |= std::uint64_t{chunk.Equal('\xC2').Bits()} << k;
      a0 |= std::uint64_t{chunk.Equal('\xA0').Bits()} << k;
    }
    bits[group / kMarkGroup] = (other & ~spaces) | (spaces & ((spaces << 1) | spaceBefore)) |
                               (a0 & ((c2 << 1) | c2Before));
    spaceBefore = spaces >> 63;
    c2Before = c2 >> 63;
  }
}

KERNEL void MarkEscapes(const char* bytes, std::size_t size, std::uint64_t* bits) {
  for (std::size_t group = 0; group < size; group += kMarkGroup) {
    std::uint64_t found = 0;
    for (std::size_t k = 0; k < kMarkGroup; k += Bytes::kWidth) {
      const Bytes chunk = Bytes::Load(bytes + group + k);
      found |= std::uint64_t{(chunk.Equal('&') | chunk.Equal('<') | chunk.Equal('>') | chunk.Equal('"')).Bits()} << k;
    }
    bits[group / kMarkGroup] = found;
  }
}

KERNEL const char* FirstNonAscii(const char* p, const char* end) {
  for (; static_cast<std::size_t>(end - p) >= Bytes::kWidth; p += Bytes::kWidth) {
    const auto found = Bytes::Load(p).NonAscii().Bits();
    if (found != 0) return p + LowestSetBit(found);
  }
  while (p < end && static_cast<unsigned char>(*p) < 0x80) ++p;
  return p;
}

KERNEL const char* FirstBelow(const char* p, const char* end, unsigned char limit) {
  for (; static_cast<std::size_t>(end - p) >= Bytes::kWidth; p += Bytes::kWidth) {
    const auto found = Bytes::Load(p).Below(limit).Bits();
    if (found != 0) return p + LowestSetBit(found);
  }
  while (p < end && static_cast<unsigned char>(*p) >= limit) ++p;
  return p;
}

// The bytes of a vector of UTF-16 units that keep their unit from going out as its byte: a low
// byte above 0x7F or a line feed, a high byte that is not zero. Bit 2k or 2k + 1 for unit k.
KERNEL std::uint64_t NotAsciiUnits(Bytes units) {
  constexpr std::uint64_t kLowBytes = 0x5555555555555555 >> (64 - Bytes::kWidth);
  const std::uint64_t low = std::uint64_t{(units.NonAscii() | units.Equal('\n')).Bits()} & kLowBytes;
  const std::uint64_t high = ~std::uint64_t{units.Equal(0).Bits()} & kLowBytes << 1;
  return low | high;
}

// A vector of units at a time: the bytes of two vectors are stored whatever they hold, and the
// count ends at the first unit that does not go out as its byte.
KERNEL std::size_t CopyAsciiUnits(const char16_t* text, std::size_t length, char* out) {
  constexpr std::size_t kUnits = Bytes::kWidth;
  static_assert(kUnits <= 64);
  std::size_t done = 0;
  for (; length - done >= kUnits; done += kUnits) {
    const char* bytes = reinterpret_cast<const char*>(text + done);
    const Bytes first = Bytes::Load(bytes);
    const Bytes second = Bytes::Load(bytes + Bytes::kWidth);
    Bytes::LowBytes(first, second).Store(out + done);
    if (const std::uint64_t stops = NotAsciiUnits(first); stops != 0)
      return done + static_cast<std::size_t>(LowestSetBit(stops)) / 2;
    if (const std::uint64_t stops = NotAsciiUnits(second); stops != 0)
      return done + kUnits / 2 + static_cast<std::size_t>(LowestSetBit(stops)) / 2;
  }
  for (; done < length && text[done] < 0x80 && text[done] != u'\n'; ++done) out[done] = static_cast<char>(text[done]);
  return done;
}
