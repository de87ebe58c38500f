// Position keys of nodes: going up undoes the last step down, so every route to a node gives one key.
#include "zvxml/NodeKey.h"

namespace zvxml {

NodeKey RootKey() { return NodeKey{NodeKind::Element, {}}; }

NodeKey ChildrenKey(const NodeKey& element) { return NodeKey{NodeKind::Collection, element.path}; }

NodeKey ParentKey(const NodeKey& element) {
  NodeKey parent{NodeKind::Element, element.path};
  if (!parent.path.empty() && parent.path.back() != kAbove) {
    parent.path.pop_back();
  } else {
    parent.path.push_back(kAbove);
  }
  return parent;
}

NodeKey ItemKey(const NodeKey& collection, long index) {
  NodeKey item{NodeKind::Element, collection.path};
  item.path.push_back(index);
  return item;
}

bool IsDocumentChildren(const NodeKey& collection) {
  return collection.kind == NodeKind::Collection && collection.path == std::vector<long>{kAbove};
}

}  // namespace zvxml
