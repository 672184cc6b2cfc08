#pragma once
// Named meshes, materials and textures that scene files refer to, and how scene fields of those
// types are read.
//
// In a scene file a mesh field is either a registered name, a primitive name ("Box", "Cylinder",
// "Sphere", "Cone", "Plane") or an object {"primitive": "Box", "size": [x, y, z]} (also "radius",
// "height", "segments", "width", "depth", "cells"; "Extrude" takes "profile": "rail" or
// [[x, y], ...], "path": [[x, y, z], ...], "closed", "caps"). A material field is a registered
// name or an object {"color": [...], "texture": "<texture name>", "shading": "Lit"|"Unlit",
// "blend": "Opaque"|"Transparent"|"Additive", "emission": [r, g, b], "twoSided", "specular",
// "tiling": [u, v]}. Texture names are registered textures, then image library names.
//
// The same description gives the same object: every {"primitive": "Box", "size": [2.6, 0.16, 0.26]}
// is one shared mesh, every equal material object one shared material, so repeated objects can be
// drawn together. Change a renderer's own copy (MeshRenderer::material()), never the shared one.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "platform/core/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture2D.h"

namespace RenderAssets {

void RegisterMesh(std::string name, std::shared_ptr<Mesh> mesh);
void RegisterMaterial(std::string name, std::shared_ptr<Material> material);
void RegisterTexture(std::string name, std::shared_ptr<Texture2D> texture);
std::shared_ptr<Mesh> FindMesh(std::string_view name);
std::shared_ptr<Material> FindMaterial(std::string_view name);
std::shared_ptr<Texture2D> FindTexture(std::string_view name);
// Forgets every registered asset (tests).
void Clear();

// Builds from the scene-file forms above; nullptr and `error` set when the value is wrong.
std::shared_ptr<Mesh> MeshFromJson(const nlohmann::json& j, std::string& error);
std::shared_ptr<Material> MaterialFromJson(const nlohmann::json& j, std::string& error);

}  // namespace RenderAssets

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, std::shared_ptr<Mesh>& out);
};
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, std::shared_ptr<Material>& out);
};
template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
  static void Read(const nlohmann::json& j, FieldContext& ctx, std::shared_ptr<Texture2D>& out);
};
