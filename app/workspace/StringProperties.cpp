// Resource captions over a whole form.
#include "app/workspace/StringProperties.h"

#include "app/ResourceStrings.h"

namespace kestrune {

std::optional<unsigned> ResourceCaptionId(const std::string& text) {
  // Nine digits always fit; a longer number names no string of the library.
  if (text.size() < 2 || text.size() > 10 || text[0] != '#') return std::nullopt;
  unsigned id = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    id = id * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return id;
}

void LoadStringProperties(kit::forms::Component& root, const std::function<std::string(unsigned id)>& lookup) {
  kit::forms::ForEachComponent(root, [&](kit::forms::Component& component) {
    for (kit::forms::TextProperty& property : component.TextProperties()) {
      const std::optional<unsigned> id = ResourceCaptionId(property.value);
      if (!id) continue;
      const std::string text = lookup ? lookup(*id) : LoadStrFromRes(*id);
      if (!text.empty()) property.set(text);
    }
  });
}

}  // namespace kestrune
