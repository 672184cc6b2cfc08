// The named-image provider, and how material textures find its pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/ImageLibrary.h"
#include "platform/render/RenderAssets.h"

namespace {

// Counts runs of the maker below, so the test can tell a shared picture from one made again.
int made = 0;

// Registered during static initialisation, before any test runs; the maker itself runs when the
// picture is first asked for.
const ImageRegistration kBadge("test_badge", [] {
  ++made;
  return Sprite::Create(std::make_shared<Texture2D>(8, 4), 100.0f, {1, 1, 1, 1});
});

TEST(ImageLibrary, MakesAPictureOnceNamesItsTextureAndSharesIt) {
  const auto a = ImageLibrary::Get("test_badge");
  ASSERT_NE(a, nullptr);
  // The maker gives its texture no name, so this one comes from the library, which uses the
  // registered key.
  EXPECT_EQ(a->texture->name, "test_badge");
  EXPECT_EQ(a->border, glm::vec4(1.0f));
  EXPECT_EQ(ImageLibrary::Get("test_badge"), a);
  EXPECT_EQ(made, 1);
  EXPECT_TRUE(ImageLibrary::Has("test_badge"));
  EXPECT_FALSE(ImageLibrary::Has("no such picture"));
  EXPECT_EQ(ImageLibrary::Get("no such picture"), nullptr);
}

TEST(ImageLibrary, TheEngineBringsTheParticleSprites) {
  const auto names = ImageLibrary::Names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const char* name : {"white", "particle_soft", "particle_spark", "particle_snow"}) {
    // ASSERT ends the test here, before a missing sprite could be dereferenced below.
    ASSERT_TRUE(ImageLibrary::Has(name)) << name;
    const auto s = ImageLibrary::Get(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_GT(s->texture->width(), 0) << name;
  }
}

// Looks up one name through three states: library only, overridden by a registered texture, and
// library again once Clear has dropped the registration. Clear leaves the library's own pictures
// in place.
TEST(ImageLibrary, RegisteredTexturesComeBeforePicturesOfTheSameName) {
  EXPECT_EQ(RenderAssets::FindTexture("test_badge"), ImageLibrary::Get("test_badge")->texture);
  auto own = std::make_shared<Texture2D>(2, 2);
  RenderAssets::RegisterTexture("test_badge", own);
  EXPECT_EQ(RenderAssets::FindTexture("test_badge"), own);
  RenderAssets::Clear();
  EXPECT_EQ(RenderAssets::FindTexture("test_badge"), ImageLibrary::Get("test_badge")->texture);
  EXPECT_EQ(RenderAssets::FindTexture("no such picture"), nullptr);
}

}  // namespace
