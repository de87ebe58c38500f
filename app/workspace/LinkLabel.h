// TLinkLabel: a blue, underlined text with a hand cursor that opens its web address when clicked.
#pragma once

#include "kit/forms/Label.h"

#include <string>

class TLinkLabel : public kit::forms::Label {
 public:
  explicit TLinkLabel(kit::forms::Component* owner, kit::forms::Control* parent = nullptr);
  std::vector<kit::forms::TextProperty> TextProperties() override;

  const std::string& Link() const noexcept { return link_; }
  // Also makes the address the label's hint.
  void SetLink(const std::string& link);

  // Opens Link in the browser (hourglass meanwhile) when it is an http or https address, then runs
  // OnClick; an empty or other address opens nothing.
  void Click() override;

  // True for an http or https address with a host and nothing that could leave the browser's argument
  // (no blanks, quotes or control characters).
  static bool IsWebAddress(const std::string& link);

 protected:
  // Asks the shell to open the address, maximised.
  virtual void OpenLink(const std::string& link);

 private:
  std::string link_;
};
