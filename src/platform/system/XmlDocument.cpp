/*
 * Wraps pugixml so that callers need not include it. Parse loads the text into a shared owner,
 * checks the nesting depth and gives the owner to the document only if both succeed. Each node
 * then pairs a raw pugixml pointer with a share of that owner, which keeps the whole tree alive.
 * Empty nodes and failed documents answer with empty results, so look-ups can be chained without
 * checks in between.
 */
#include "platform/system/XmlDocument.h"

#include <pugixml.hpp>

#include <fmt/format.h>

#include "platform/core/Log.h"

// The pugixml document owns the memory of its nodes, so the raw pointers in XmlNode are valid only
// while this object lives.
struct XmlNode::Owner {
  pugi::xml_document document;
};

namespace {

pugi::xml_node Wrap(pugi::xml_node_struct* node) { return pugi::xml_node(node); }

// Walks the subtree in document order without recursion, so a deeply nested document cannot
// exhaust the stack.
void AppendText(const pugi::xml_node& top, std::string& out) {
  pugi::xml_node node = top;
  for (;;) {
    // CDATA counts as text like any other: "a<b>c</b><![CDATA[d]]>" yields "acd".
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out += node.value();
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      continue;
    }
    while (node != top && !node.next_sibling()) node = node.parent();
    // This test must come before the sibling step, or the walk would run on into whatever follows
    // `top`.
    if (node == top) return;
    node = node.next_sibling();
  }
}

// The first element nested deeper than `limit`, or an empty node.
pugi::xml_node TooDeep(const pugi::xml_node& top, int limit) {
  pugi::xml_node node = top;
  // `top` itself is level 0. Parse passes the document node, so the root element is level 1 and,
  // with a limit of 256, the 257th nested element is the first one returned.
  int depth = 0;
  for (;;) {
    if (pugi::xml_node child = node.first_child()) {
      node = child;
      // Text nodes raise the depth as well, to stay in step with the decrement on the way up, but
      // only an element can break the limit.
      if (++depth > limit && node.type() == pugi::node_element) return node;
      continue;
    }
    while (node != top && !node.next_sibling()) {
      node = node.parent();
      --depth;
    }
    if (node == top) return {};
    node = node.next_sibling();
  }
}

}  // namespace

std::string XmlError::ToString() const { return fmt::format("offset {}: {}", offset, description); }

std::string XmlNode::Name() const { return node_ ? Wrap(node_).name() : ""; }

std::string XmlNode::Text() const {
  std::string out;
  if (node_) AppendText(Wrap(node_), out);
  return out;
}

std::optional<std::string> XmlNode::Attribute(std::string_view name) const {
  if (!node_) return std::nullopt;
  // pugixml expects a NUL-terminated name, which a string_view does not promise; hence the
  // temporary string.
  const pugi::xml_attribute attribute = Wrap(node_).attribute(std::string(name).c_str());
  // Keeps a missing attribute (nullopt) apart from an empty one such as a="" (an empty string).
  if (!attribute) return std::nullopt;
  return std::string(attribute.value());
}

std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> out;
  if (!node_) return out;
  for (const pugi::xml_node& child : Wrap(node_).children()) {
    out.push_back(XmlNode(owner_, child.internal_object()));
  }
  return out;
}

XmlNode XmlNode::Child(std::string_view name) const {
  if (!node_) return {};
  const pugi::xml_node child = Wrap(node_).child(std::string(name).c_str());
  return child ? XmlNode(owner_, child.internal_object()) : XmlNode();
}

std::vector<XmlNode> XmlNode::Select(std::string_view xpath) const {
  std::vector<XmlNode> out;
  if (!node_) return out;
  pugi::xpath_node_set found;
  try {
    found = Wrap(node_).select_nodes(std::string(xpath).c_str());
  } catch (const pugi::xpath_exception& error) {
    Log::Error("XML: invalid path \"{}\": {}", xpath, error.what());
    return out;
  }
  // A node set is not guaranteed to arrive in document order, for instance from a reverse axis, so
  // it is sorted before copying.
  found.sort();
  for (const pugi::xpath_node& match : found) {
    // Attribute matches have no node of their own; callers read attributes from elements.
    if (match.node()) out.push_back(XmlNode(owner_, match.node().internal_object()));
  }
  return out;
}

XmlDocument XmlDocument::Parse(std::string_view text) {
  auto owner = std::make_shared<XmlNode::Owner>();
  // load_buffer works on its own copy, so `text` need not outlive this call.
  const pugi::xml_parse_result result = owner->document.load_buffer(text.data(), text.size());
  XmlDocument document;
  if (!result) {
    document.error_ =
        XmlError{static_cast<std::size_t>(result.offset), result.description()};
    return document;
  }
  // pugixml itself parses any depth without recursion, but XPath and the readers walking the
  // tree should not have to guard against it.
  if (const pugi::xml_node deep = TooDeep(owner->document, XmlDocument::kMaxDepth)) {
    // offset_debug() is negative when no offset is known; that is reported as 0.
    const std::ptrdiff_t at = deep.offset_debug();
    document.error_ = XmlError{at > 0 ? static_cast<std::size_t>(at) : 0,
                               fmt::format("elements nested deeper than {} levels", XmlDocument::kMaxDepth)};
    // owner_ is still null here, so the tree is freed on return and Root() and Select() find
    // nothing.
    return document;
  }
  document.owner_ = std::move(owner);
  return document;
}

XmlNode XmlDocument::Root() const {
  if (!owner_) return {};
  const pugi::xml_node root = owner_->document.document_element();
  return root ? XmlNode(owner_, root.internal_object()) : XmlNode();
}

std::vector<XmlNode> XmlDocument::Select(std::string_view xpath) const {
  if (!owner_) return {};
  // The document node itself, so that relative paths start above the root element.
  return XmlNode(owner_, owner_->document.internal_object()).Select(xpath);
}
