/*
 * Checks how resource names without an extension turn into files below the content folder. The
 * fixture builds a small tree in a scratch folder and points `FERROVALE_CONTENT` at it, so lookups
 * never touch the real content. One test without the fixture covers the folder used when that
 * variable gives nothing.
 */
#include "platform/system/Resources.h"

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content = root.path() / "content";
    // Lies just outside the content folder, so a name that climbs out would find a real file, and
    // a refusal can't be mistaken for a missing one.
    root.Write("secret.txt", "outside the content folder");
    // Three files share a name and differ in text, so the text returned shows which extension was
    // tried first.
    root.Write("content/both.txt", "from txt");
    root.Write("content/both.tsv", "from tsv");
    root.Write("content/both.xml", "from xml");
    root.Write("content/table.tsv", "key\tEnglish\n");
    root.Write("content/LevelData.xml", "<tsleveldata/>");
    root.Write("content/LevelData.json", "{}");
    root.Write("content/scene.json", "{\"objects\":[]}");
    root.Write("content/bom.txt", "\xEF\xBB\xBFheader\tEnglish");
    root.Write("content/english/Play.png", "png bytes");
    root.Write("content/english/Play.txt", "not an image");
    env.emplace("FERROVALE_CONTENT", content.string());
  }

  testsupport::TempDir root;
  std::filesystem::path content;
  std::optional<testsupport::ScopedEnv> env;
};

TEST_F(ResourcesTest, LoadTextTriesExtensionsInOrder) {
  EXPECT_EQ(Resources::LoadText("both"), "from txt");
  EXPECT_EQ(Resources::LoadText("table"), "key\tEnglish\n");
  // The xml file is preferred to the json one of the same name.
  EXPECT_EQ(Resources::LoadText("LevelData"), "<tsleveldata/>");
  EXPECT_EQ(Resources::LoadText("scene"), "{\"objects\":[]}");
  EXPECT_EQ(Resources::LoadText("english/Play"), "not an image");
  // The three byte order mark bytes are dropped; left in, they would become part of the first
  // column's name.
  EXPECT_EQ(Resources::LoadText("bom"), "header\tEnglish");
  EXPECT_EQ(Resources::LoadText("missing"), std::nullopt);
  // A folder of that name is not a resource.
  EXPECT_EQ(Resources::LoadText("english"), std::nullopt);
}

// Backslashes count as separators too. The name with a NUL is built with its length, or it would
// shrink to a harmless "bo".
TEST_F(ResourcesTest, NamesThatLeaveTheContentFolderAreRefused) {
  const std::string refused[] = {
      "../secret", "english/../../secret", "..", "/etc/passwd",
      (root.path() / "secret").string(), "english\\..\\..\\secret", std::string("bo\0m", 4), "",
  };
  for (const std::string& name : refused) {
    // A fresh capture for each name, so a warning from an earlier one can't satisfy the check.
    testsupport::LogCapture log;
    EXPECT_FALSE(Resources::IsSafeName(name)) << name;
    EXPECT_EQ(Resources::LoadText(name), std::nullopt) << name;
    EXPECT_EQ(Resources::ImagePath(name), std::nullopt) << name;
    EXPECT_TRUE(log.Has(Log::Level::Warning, "refused")) << name;
  }
  // Dots inside a name are not a climb.
  EXPECT_TRUE(Resources::IsSafeName("english/..hidden/a..b"));
}

TEST_F(ResourcesTest, ImagePathResolvesPngFiles) {
  EXPECT_EQ(Resources::ImagePath("english/Play"), content / "english/Play.png");
  EXPECT_EQ(Resources::ImagePath("english/Play.png"), content / "english/Play.png");
  EXPECT_EQ(Resources::ImagePath("english/Missing"), std::nullopt);
  // The name exists as txt, tsv and xml, but none of these is an image.
  EXPECT_EQ(Resources::ImagePath("both"), std::nullopt);
}

TEST(Resources, ContentDirDefaultsToTheBuiltInFolder) {
  testsupport::ScopedEnv unset("FERROVALE_CONTENT", std::nullopt);
  EXPECT_EQ(Resources::ContentDir(), std::filesystem::path(FERRO_CONTENT_DIR));
  // A variable that is set but empty counts as not set.
  testsupport::ScopedEnv empty("FERROVALE_CONTENT", "");
  EXPECT_EQ(Resources::ContentDir(), std::filesystem::path(FERRO_CONTENT_DIR));
}

}  // namespace
