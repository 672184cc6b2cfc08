#pragma once
// A read-only XML document with XPath selection, for the level catalogue and the cross-promotion
// catalogue. Nodes keep their document alive, so they may outlive the XmlDocument they came from.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

struct XmlError {
  std::size_t offset = 0;   // byte offset into the parsed text where parsing stopped
  std::string description;  // what was wrong there
  std::string ToString() const;  // "offset N: description"
};

class XmlNode {
 public:
  XmlNode() = default;

  // False for the empty node that failed look-ups return.
  explicit operator bool() const { return node_ != nullptr; }

  // Element name ("leveldata"); empty for text nodes.
  std::string Name() const;
  // For an element, all text inside it joined in document order; for a text node, its text.
  std::string Text() const;
  // The attribute's value, or nullopt when the element has no such attribute.
  std::optional<std::string> Attribute(std::string_view name) const;
  // The child nodes in document order: elements and text (whitespace between elements is not a
  // node). The cross-promotion catalogue reads its entries' fields by position from this list.
  std::vector<XmlNode> Children() const;
  // The first child element called `name`, or an empty node.
  XmlNode Child(std::string_view name) const;
  // Nodes matching an XPath expression evaluated from this node, in document order. An invalid
  // expression is logged and yields no nodes.
  std::vector<XmlNode> Select(std::string_view xpath) const;

 private:
  friend class XmlDocument;
  struct Owner;
  XmlNode(std::shared_ptr<const Owner> owner, pugi::xml_node_struct* node)
      : owner_(std::move(owner)), node_(node) {}

  std::shared_ptr<const Owner> owner_;
  pugi::xml_node_struct* node_ = nullptr;
};

class XmlDocument {
 public:
  // Elements inside elements; the catalogues use a handful.
  static constexpr int kMaxDepth = 256;

  // Parses UTF-8 (or BOM-marked UTF-16/32) text. Check Ok() or Error() before use; a failed
  // document (malformed, or nested deeper than kMaxDepth) has an empty root and selects nothing.
  // Never throws.
  static XmlDocument Parse(std::string_view text);

  bool Ok() const { return !error_; }
  const std::optional<XmlError>& Error() const { return error_; }

  // The document element (the single top-level element).
  XmlNode Root() const;
  // Evaluates an XPath expression from the document ("tsleveldata/leveldata", "//apps/app").
  std::vector<XmlNode> Select(std::string_view xpath) const;

 private:
  XmlDocument() = default;
  std::shared_ptr<const XmlNode::Owner> owner_;
  std::optional<XmlError> error_;
};
