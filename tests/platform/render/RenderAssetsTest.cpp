/*
 * Feeds JSON descriptions of materials and meshes to the RenderAssets readers and checks how they
 * report mistakes. Two tables pair a bad description with a piece of the message it must produce,
 * and two loops run them: the reader must return null and fill in the error string. A last test
 * checks that valid fields still get through to the material or mesh.
 */
#include "platform/render/RenderAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace {

using ::testing::HasSubstr;
using nlohmann::json;

// The json text must itself be well-formed, because it is parsed before the reader sees it. The
// fragment need only occur somewhere in the message, so the wording around it is free to change.
struct BadAsset {
  const char* json;
  const char* fragment;
};

// Meshes and materials written in scene files: every mistake is the reader's error, never an
// exception or a cast out of range.
const BadAsset kBadMaterials[] = {
    {R"({"twoSided": "yes"})", "\"twoSided\" must be true or false, got \"yes\""},
    {R"({"fog": 1})", "\"fog\" must be true or false, got 1"},
    {R"({"name": 7})", "\"name\" must be a text, got 7"},
    {R"({"shading": ["Lit"]})", "\"shading\" must be a text, got [\"Lit\"]"},
    {R"({"blend": null})", "\"blend\" must be a text, got null"},
    {R"({"shading": "Glossy"})", "\"shading\" is Lit or Unlit"},
    {R"({"specular": "high"})", "\"specular\" must be a number, got \"high\""},
    {R"({"specular": 1e300})", "\"specular\" must be a number, got 1e+300"},
    {R"({"color": [1, 1e300, 1]})", "\"color\" must be [r, g, b] or [r, g, b, a]"},
    {R"({"color": [1, 1, 1, -1e300]})", "\"color\" must be [r, g, b] or [r, g, b, a]"},
    {R"([1, 2])", "a material is a name or an object"},
};

// Several numbers are picked for what a careless conversion would do. 4294967299 is 2^32 + 3,
// which cut to 32 bits would become 3, a ring count within range; 1e39 is a finite double but lies
// beyond the largest float, about 3.4e38.
const BadAsset kBadMeshes[] = {
    {R"({"primitive": "Cylinder", "segments": 1e30})", "\"segments\" must be a number from 3 to 1024, got 1e+30"},
    {R"({"primitive": "Sphere", "segments": -5})", "\"segments\" must be a number from 3 to 1024, got -5"},
    {R"({"primitive": "Sphere", "rings": 4294967299})", "\"rings\" must be a number from 2 to 1024"},
    {R"({"primitive": "Plane", "cells": 0})", "\"cells\" must be a number from 1 to 1024, got 0"},
    {R"({"primitive": "Cone", "radius": "wide"})", "\"radius\" must be a number, got \"wide\""},
    {R"({"primitive": "Box", "size": [1, 1e39, 1]})", "\"size\" must be [x, y, z]"},
    {R"({"primitive": "Extrude", "profile": [[0, 0], [1, 0]], "path": [[0, 0, 0], [0, 0, 1]], "caps": "no"})",
     "\"caps\" must be true or false, got \"no\""},
    {R"({"primitive": 3})", "a mesh is a name or an object with \"primitive\""},
};

TEST(RenderAssets, BadMaterialsAreErrors) {
  for (const BadAsset& c : kBadMaterials) {
    SCOPED_TRACE(c.json);
    // A fresh string for each case, so a message left by the case before cannot satisfy the check.
    std::string error;
    EXPECT_EQ(RenderAssets::MaterialFromJson(json::parse(c.json), error), nullptr);
    EXPECT_THAT(error, HasSubstr(c.fragment));
  }
}

TEST(RenderAssets, BadMeshesAreErrors) {
  for (const BadAsset& c : kBadMeshes) {
    SCOPED_TRACE(c.json);
    std::string error;
    EXPECT_EQ(RenderAssets::MeshFromJson(json::parse(c.json), error), nullptr);
    EXPECT_THAT(error, HasSubstr(c.fragment));
  }
}

TEST(RenderAssets, GoodFieldsStillRead) {
  std::string error;
  const auto m = RenderAssets::MaterialFromJson(
      json::parse(R"({"name": "Rail", "twoSided": true, "fog": false, "specular": 0.25, "blend": "Additive"})"), error);
  ASSERT_NE(m, nullptr) << error;
  EXPECT_TRUE(m->twoSided);
  EXPECT_FALSE(m->fog);
  EXPECT_FLOAT_EQ(m->specular, 0.25f);
  EXPECT_EQ(m->blend, Material::Blend::Additive);
  // A fractional count within range is accepted, not reported as an error.
  EXPECT_NE(RenderAssets::MeshFromJson(json::parse(R"({"primitive": "Cylinder", "segments": 8.5})"), error), nullptr)
      << error;
}

}  // namespace
