// Arabic shaping and UTF-8 over arbitrary bytes, with the promises their headers make: decoding
// never fails and yields only scalar values, re-encoding gives well-formed UTF-8 that decodes to
// the same code points, shaping gives well-formed UTF-8, and a text without a right-to-left letter
// comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/text/ArabicShaping.h"
#include "platform/text/Utf8.h"
#include "support/FuzzSupport.h"

namespace {

bool IsScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Well-formed: decoding and encoding again gives the same bytes.
bool WellFormed(const std::string& text) { return Utf8::Encode(Utf8::Decode(text)) == text; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzzsupport::AsText(data, size);

  const std::u32string decoded = Utf8::Decode(text);
  for (char32_t c : decoded) FUZZ_CHECK(IsScalar(c));
  FUZZ_CHECK(decoded.size() <= text.size());
  const std::string encoded = Utf8::Encode(decoded);
  FUZZ_CHECK(Utf8::Decode(encoded) == decoded);
  if (WellFormed(std::string(text))) FUZZ_CHECK(encoded == text);

  // One code point at a time must agree with the whole-text decoder.
  std::u32string stepped;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t before = pos;
    stepped.push_back(Utf8::DecodeOne(text, pos));
    FUZZ_CHECK(pos > before && pos <= text.size());
  }
  FUZZ_CHECK(stepped == decoded);

  const std::string shaped = ArabicShaping::Shape(text);
  if (!ArabicShaping::ContainsRightToLeft(text)) {
    FUZZ_CHECK(shaped == text);
  } else {
    FUZZ_CHECK(WellFormed(shaped));
  }
  return 0;
}
