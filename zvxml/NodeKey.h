// Which node of a document a handle stands for, told by the way it was reached from the root
// element. The object model hands out a new interface pointer on every lookup of the same node, so
// the pointer cannot tell whether two lookups met one node; the position can.
#pragma once

#include <compare>
#include <vector>

namespace zvxml {

enum class NodeKind { Element, Collection };

struct NodeKey {
  NodeKind kind = NodeKind::Element;
  // Child indexes from the root element downwards; a kAbove step climbs above where the path starts
  // (from the root element to the document node).
  std::vector<long> path;

  auto operator<=>(const NodeKey&) const = default;
};

inline constexpr long kAbove = -1;

NodeKey RootKey();
NodeKey ChildrenKey(const NodeKey& element);
NodeKey ParentKey(const NodeKey& element);
NodeKey ItemKey(const NodeKey& collection, long index);

// True for the children of the node above the root element (the document node). Among them the
// only element is the root element itself, which must keep its RootKey.
bool IsDocumentChildren(const NodeKey& collection);

}  // namespace zvxml
