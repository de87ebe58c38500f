// The ownership tree of a form: every component registers with its owner, so a form can be walked and
// its published texts rewritten; components made at run time are also freed by their owner.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kit::forms {

class Control;

// One published text of a component ("Caption", "Hint", "Text", "Link"...): its value and its setter.
struct TextProperty {
  std::string name;
  std::string value;
  std::function<void(const std::string&)> set;
};

class Component {
 public:
  explicit Component(Component* owner);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Component* Owner() const noexcept { return owner_; }
  // The components this one owns, in the order they were made (members and run-time ones alike).
  const std::vector<Component*>& Components() const noexcept { return components_; }

  const std::string& Name() const noexcept { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  long long Tag() const noexcept { return tag_; }
  void SetTag(long long tag) noexcept { tag_ = tag; }

  // The component's published texts; each class adds its own to its base's.
  virtual std::vector<TextProperty> TextProperties();

  virtual Control* AsControl() noexcept { return nullptr; }

  // Makes a component at run time, owned (and freed) by this one: T's constructor takes the owner first.
  template <typename T, typename... Args>
  T& Create(Args&&... args) {
    auto made = std::make_unique<T>(this, std::forward<Args>(args)...);
    T& ref = *made;
    made_.push_back(std::move(made));
    return ref;
  }
  // Frees a component made by Create; false when this one did not make it. Never call it for the
  // sender of the event being handled: use the deferred forms (Form::Release) instead.
  bool Destroy(Component& made);

 private:
  Component* owner_;
  std::vector<Component*> components_;
  std::vector<std::unique_ptr<Component>> made_;
  std::string name_;
  long long tag_ = 0;
};

// Visits root and, depth first in each owner's component order, everything it owns.
void ForEachComponent(Component& root, const std::function<void(Component&)>& visit);

}  // namespace kit::forms
