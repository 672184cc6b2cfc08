// Pictures arrive from downloads: the check before decoding refuses what the decoder would choke
// on, and a good picture with an empty data chunk still reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sdl/ImageFile.h"
#include "support/Scratch.h"

namespace {

std::string Be32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::string Chunk(const std::string& type, const std::string& data) {
  return Be32(std::uint32_t(data.size())) + type + data + Be32(0);  // the decoder does not check the CRC
}
std::string Header(std::uint32_t w, std::uint32_t h) {
  return Chunk("IHDR", Be32(w) + Be32(h) + std::string("\x08\x06\x00\x00\x00", 5));
}
const std::string kSignature("\x89PNG\r\n\x1a\n", 8);

// A real 2 x 1 picture, written by the encoder, split open after its header.
std::string RealPicture(const testsupport::TempDir& dir) {
  Texture2D image(2, 1);
  std::string error;
  const std::string path = dir.File("real.png");
  EXPECT_TRUE(ImageFile::SavePng(image, path, error)) << error;
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageFile, TheCheckRefusesWhatTheDecoderWouldChokeOn) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"no signature", "GIF89a", "not a PNG"},
      {"a chunk claiming 2 GiB", kSignature + Header(4, 4) + Be32(0x7fffff00u) + "IDAT" + std::string(64, 'x'),
       "more bytes than"},
      {"a chunk cut short", kSignature + Header(4, 4) + std::string(2, '\0'), "cut short"},
      {"no header first", kSignature + Chunk("IDAT", "x") + Header(4, 4), "does not start with its header"},
      {"too wide", kSignature + Header(ImageFile::kMaxPngSide + 1, 1) + Chunk("IEND", ""), "too large"},
      {"zero height", kSignature + Header(4, 0) + Chunk("IEND", ""), "too large"},
      {"only a signature", kSignature, "no header"},
  };
  for (const Case& c : cases) {
    std::string bytes = c.bytes;
    const std::string problem = ImageFile::CheckPng(bytes);
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.what << ": " << problem;
  }
}

TEST(ImageFile, AnEmptyDataChunkIsDroppedAndThePictureStillReads) {
  testsupport::TempDir dir;
  std::string bytes = RealPicture(dir);
  ASSERT_GT(bytes.size(), 33u);
  // Right after the signature (8) and the header chunk (25): an empty data chunk.
  bytes.insert(33, Chunk("IDAT", ""));
  const std::string path = dir.File("with-empty-chunk.png");
  std::ofstream(path, std::ios::binary) << bytes;
  std::string error;
  const auto picture = ImageFile::LoadPng(path, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), 2);
  EXPECT_EQ(picture->height(), 1);

  std::ofstream(dir.File("huge.png"), std::ios::binary) << kSignature + Header(4, 4) + Be32(0x7fffff00u) + "IDAT" + std::string(64, 'x');
  EXPECT_FALSE(ImageFile::LoadPng(dir.File("huge.png"), error));
  EXPECT_NE(error.find("more bytes than"), std::string::npos) << error;
}

}  // namespace
