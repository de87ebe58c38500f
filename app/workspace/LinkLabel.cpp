// The link label of the dialogs and wizards.
#include "app/workspace/LinkLabel.h"

#include "kit/forms/Screen.h"
#include "kit/text/Utf.h"

#include <shellapi.h>

#include <algorithm>
#include <cctype>

using namespace kit::forms;

// Makes a label act as a web link. The constructor gives it a hand cursor and a blue, underlined
// copy of its font, and SetLink stores the address and mirrors it into the hint. TextProperties
// adds it under "Link" beside the base properties. Click checks the address with IsWebAddress,
// then passes it to the shell through OpenLink under an hourglass, and runs the base Click in
// every case.
TLinkLabel::TLinkLabel(Component* owner, Control* parent) : Label(owner, parent) {
  SetCursor(crHandPoint);
  kit::forms::Font f = Label::GetFont();
  f.color = clBlue;
  f.underline = true;
  SetFont(f);
}

std::vector<TextProperty> TLinkLabel::TextProperties() {
  std::vector<TextProperty> props = Label::TextProperties();
  props.push_back({"Link", link_, [this](const std::string& v) { SetLink(v); }});
  return props;
}

void TLinkLabel::SetLink(const std::string& link) {
  link_ = link;
  SetHint(link);
}

bool TLinkLabel::IsWebAddress(const std::string& link) {
  std::string lower(link.size(), '\0');
  std::transform(link.begin(), link.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  size_t hostStart;
  if (lower.starts_with("http://"))
    hostStart = 7;
  else if (lower.starts_with("https://"))
    hostStart = 8;
  else
    return false;
  if (hostStart >= link.size() || link[hostStart] == '/') return false;
  return std::none_of(link.begin(), link.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F || c == '"';
  });
}

void TLinkLabel::OpenLink(const std::string& link) {
  ShellExecuteW(nullptr, L"open", kit::Widen(link).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void TLinkLabel::Click() {
  if (IsWebAddress(link_)) {
    SetScreenCursor(crHourGlass);
    // The local object's destructor puts the default cursor back even when OpenLink throws.
    struct DefaultCursor {
      ~DefaultCursor() { SetScreenCursor(crDefault); }
    } restore;
    OpenLink(link_);
  }
  Label::Click();
}
