#pragma once
// Shared set-up of the desktop backend tests: an offscreen window of a fixed size, a clean engine
// before and after, and comparison with stored images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/sdl/DesktopApp.h"
#include "platform/sdl/ImageFile.h"

class DesktopTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 360;

  void SetUp() override {
    Engine::Get().Reset();
    RenderSettings::Reset();
    DesktopOptions o;
    o.window.width = kWidth;
    o.window.height = kHeight;
    o.window.vsync = false;
    o.window.resizable = false;
    o.window.multisamples = 4;  // the stored pictures are smoothed, as on a graphics card
    app_ = std::make_unique<DesktopApp>();
    std::string error;
    ASSERT_TRUE(app_->Open(o, error)) << error;
    app_->SetCaptureFrames(true);
  }
  void TearDown() override {
    Engine::Get().Reset();
    app_.reset();
    RenderSettings::Reset();
  }

  // Runs frames of 1/30 s and returns the last one.
  std::shared_ptr<Texture2D> Frames(int n) {
    for (int i = 0; i < n; ++i) app_->Step(1.0f / 30.0f);
    return app_->LastFrame();
  }

  // Compares with tests/platform/sdl/golden/<name>.png; FERROVALE_UPDATE_GOLDEN=1 rewrites it.
  // A failure leaves <name>.actual.png and <name>.diff.png in the test's working directory.
  static void ExpectMatchesGolden(const Texture2D& frame, const std::string& name, int threshold = 12,
                                  double allowedFraction = 0.01) {
    const std::string golden = std::string(FERRO_TEST_DATA_DIR) + "/golden/" + name + ".png";
    std::string error;
    const char* update = std::getenv("FERROVALE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
      ASSERT_TRUE(ImageFile::SavePng(frame, golden, error)) << error;
      return;
    }
    auto expected = ImageFile::LoadPng(golden, error);
    ASSERT_TRUE(expected) << error << " (run with FERROVALE_UPDATE_GOLDEN=1 to create it)";
    const auto d = ImageFile::Compare(frame, *expected, threshold);
    if (!d.sameSize || d.fractionOverThreshold > allowedFraction) {
      ImageFile::SavePng(frame, name + ".actual.png", error);
      ImageFile::SavePng(*ImageFile::DifferenceImage(frame, *expected, threshold), name + ".diff.png", error);
    }
    EXPECT_TRUE(d.sameSize);
    EXPECT_LE(d.fractionOverThreshold, allowedFraction)
        << name << ": " << d.fractionOverThreshold * 100.0 << "% of pixels differ by more than " << threshold
        << " (max " << d.maxChannelDelta << "); see " << name << ".actual.png and " << name << ".diff.png in "
        << std::filesystem::current_path();
  }

  std::unique_ptr<DesktopApp> app_;
};
