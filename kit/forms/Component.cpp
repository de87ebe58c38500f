// The ownership tree of components.
#include "kit/forms/Component.h"

#include <algorithm>

namespace kit::forms {

Component::Component(Component* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

Component::~Component() {
  while (!made_.empty()) {
    std::unique_ptr<Component> last = std::move(made_.back());
    made_.pop_back();
    last.reset();
  }
  // Whatever is still registered outlives its owner (a member declared elsewhere): let it go.
  for (Component* c : components_) c->owner_ = nullptr;
  if (owner_) std::erase(owner_->components_, this);
}

std::vector<TextProperty> Component::TextProperties() { return {}; }

bool Component::Destroy(Component& made) {
  auto it = std::find_if(made_.begin(), made_.end(), [&](const auto& p) { return p.get() == &made; });
  if (it == made_.end()) return false;
  std::unique_ptr<Component> gone = std::move(*it);
  made_.erase(it);
  gone.reset();
  return true;
}

void ForEachComponent(Component& root, const std::function<void(Component&)>& visit) {
  visit(root);
  // A copy, so that a visitor may make or free components while the walk goes on; a freed one is skipped.
  const std::vector<Component*> owned = root.Components();
  for (Component* c : owned) {
    const auto& now = root.Components();
    if (std::find(now.begin(), now.end(), c) != now.end()) ForEachComponent(*c, visit);
  }
}

}  // namespace kit::forms
