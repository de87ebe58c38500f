// Reading replies through the XML document module.
#include "zvcomm/XmiResponse.h"

#include "zvcomm/CommError.h"
#include "zvcomm/ResultCodes.h"
#include "zvcomm/zvcomm.h"

#include <cstdlib>
#include <string_view>

namespace {

// Lowering is ASCII only and does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// Copies a text that the module gives by length first and then into a buffer of that length plus one.
template <typename Length, typename Copy>
std::string FetchText(Length&& length, Copy&& copy) {
  int size = 0;
  CheckHr(length(&size));
  // A length of zero or less gives an empty text, and copy is never called.
  if (size <= 0) return {};
  // The buffer has one byte more than the length, for the terminator. The result is then cut at
  // the first zero byte.
  std::string text(static_cast<size_t>(size) + 1, '\0');
  CheckHr(copy(text.data()));
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

}  // namespace

bool TagLess::operator()(const std::string& a, const std::string& b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char x = Lower(a[i]), y = Lower(b[i]);
    // Lowered bytes are compared as unsigned. "Abc" and "abc" are equal, and a shorter prefix
    // sorts first.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  return a.size() < b.size();
}

void CXmiNode::Read(DOMHandle node) {
  handle_ = node;
  int type = DOMNodeOther;
  CheckHr(DOM_GetNodeType(node, &type));
  // A text node keeps only its text and handle.
  if (type == DOMNodeText) {
    text_ = FetchText([&](int* n) { return DOM_GetTextLength(node, n); },
                      [&](char* b) { return DOM_GetText(node, b); });
    return;
  }
  // Other node types keep nothing but the handle.
  if (type != DOMNodeElement) return;
  tag_ = FetchText([&](int* n) { return DOM_GetTagNameLength(node, n); },
                   [&](char* b) { return DOM_GetTagName(node, b); });
  DOMHandle children = nullptr;
  // S_FALSE, or no collection at all, means an element without children.
  if (CheckHr(DOM_GetChildren(node, &children)) == S_FALSE || !children) return;
  long count = 0;
  CheckHr(DOM_GetCollectionLength(children, &count));
  for (long i = 0; i < count; ++i) {
    DOMHandle item = nullptr;
    CheckHr(DOM_GetCollectionItem(children, i, &item));
    auto child = std::make_unique<CXmiNode>();
    child->Read(item);
    // Untagged children, such as text nodes, give this element its text. Of several, the last
    // non-empty one wins.
    if (child->tag_.empty()) {
      if (!child->text_.empty()) text_ = child->text_;
    } else if (!child->children_.empty() || !child->leaves_.empty()) {
      std::string tag = child->tag_;
      children_.emplace(std::move(tag), std::move(child));
    } else {
      leaves_.emplace(child->tag_, child->text_);
    }
  }
}

std::string CXmiNode::GetAttribute(const char* name) const {
  int size = 0;
  if (FAILED(DOM_GetAttributeLength(handle_, name, &size))) ThrowHr(ZVC_E_BADREPLY);
  // A negative length is taken as 0, and the value is cut at the first zero byte.
  std::string value(static_cast<size_t>(size < 0 ? 0 : size) + 1, '\0');
  if (FAILED(DOM_GetAttribute(handle_, name, value.data()))) ThrowHr(ZVC_E_BADREPLY);
  value.resize(std::char_traits<char>::length(value.c_str()));
  return value;
}

const CXmiNode& CXmiNode::GetChild(const char* tag) const {
  const auto it = children_.find(tag);
  if (it == children_.end()) ThrowHr(ZVC_E_BADREPLY);
  return *it->second;
}

const std::string& CXmiNode::GetLeaf(const char* tag) const {
  const auto it = leaves_.find(tag);
  if (it == leaves_.end()) ThrowHr(ZVC_E_BADREPLY);
  return it->second;
}

std::vector<std::string> CXmiNode::GetLeaves(const char* tag) const {
  std::vector<std::string> texts;
  // All leaves with that tag are returned, in document order.
  const auto [first, last] = leaves_.equal_range(tag);
  for (auto it = first; it != last; ++it) texts.push_back(it->second);
  return texts;
}

bool CXmiNode::HasLeaf(const char* tag) const { return leaves_.find(tag) != leaves_.end(); }

size_t CXmiNode::CountChildren(const char* tag) const { return children_.count(tag); }

std::vector<const CXmiNode*> CXmiNode::Items(const char* setTag, const char* itemTag) const {
  std::vector<const CXmiNode*> items;
  const auto set = children_.find(setTag);
  if (set == children_.end()) {
    // Read stored an empty set element as a leaf, so it gives an empty list here rather than an
    // error.
    if (!HasLeaf(setTag)) ThrowHr(ZVC_E_BADREPLY);
    return items;  // the set element is there but holds no elements
  }
  const auto [first, last] = set->second->children_.equal_range(itemTag);
  for (auto it = first; it != last; ++it) items.push_back(it->second.get());
  return items;
}

void CXmiResponse::Parse() {
  DOMHandle root = nullptr;
  CheckHr(DOM_GetRootElement(document_.get(), &root));
  if (!root) ThrowHr(ZVC_E_BADREPLY);
  root_.Read(root);
}

void CXmiResponse::CheckRoot(const char* rootName, const char* action) const {
  // For rootName "partner_upload", a root tag "Partner_Upload_Response" passes. Action and version
  // must match exactly, and a missing attribute raises ZVC_E_BADREPLY through GetAttribute.
  if (!EqualNoCase(root_.Tag(), std::string(rootName) + "_response") || root_.GetAttribute("action") != action ||
      root_.GetAttribute("version") != "3.0") {
    ThrowHr(ZVC_E_BADREPLY);
  }
}

HRESULT CXmiResponse::GetStatus(const CXmiNode& node) {
  return node.HasLeaf("status") ? StatusWordToHr(node.GetLeaf("status")) : ZVC_E_BADREPLY;
}

CXmiItemMatcher::CXmiItemMatcher(const CXmiNode& owner, const char* setTag, const char* itemTag, const char* keyTag)
    : items_(owner.Items(setTag, itemTag)), keyTag_(keyTag) {}

void CXmiItemMatcher::Match(const std::string& key, DWORD& status) const {
  // Every item is checked without stopping, so the last match wins. An item without the key leaf
  // raises ZVC_E_BADREPLY from GetLeaf.
  for (const CXmiNode* item : items_) {
    if (item->GetLeaf(keyTag_) == key) status = static_cast<DWORD>(CXmiResponse::GetStatus(*item));
  }
}

// strtoll reads a signed value, so "-1" gives 0xFFFFFFFFFFFFFFFF. Text without a number gives 0.
ULONGLONG ReadId(const std::string& text) { return static_cast<ULONGLONG>(std::strtoll(text.c_str(), nullptr, 10)); }

// Text that does not start with a number gives 0.
DWORD ReadNumber(const std::string& text) { return static_cast<DWORD>(std::strtol(text.c_str(), nullptr, 10)); }
