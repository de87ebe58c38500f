// Text entry: one-line edits, memos and spin edits (a number with up and down arrows).
#pragma once

#include "kit/forms/Control.h"

#include <functional>
#include <string>
#include <vector>

namespace kit::forms {

class Edit : public Control {
 public:
  explicit Edit(Component* owner, Control* parent = nullptr);
  std::string Text() const { return Caption(); }
  // Runs OnChange when the text differs.
  void SetText(const std::string& text) {
    if (text != Text()) SetCaption(text);
  }
  void SetMaxLength(int chars);
  // Shows this character for each typed one (0: the text itself).
  void SetPasswordChar(wchar_t c);
  void SetReadOnly(bool on);
  void SelectAll();

  std::function<void()> OnChange;

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  const char* TextPropertyName() const override { return "Text"; }
  forms::Color DefaultColor() const override { return clWindow; }
};

class Memo : public Control {
 public:
  explicit Memo(Component* owner, Control* parent = nullptr);
  std::string Text() const { return Caption(); }
  // Runs OnChange once when the text differs.
  void SetText(const std::string& text);
  std::vector<std::string> Lines() const;
  void SetLines(const std::vector<std::string>& lines);
  void SetMaxLength(int chars);
  void SetReadOnly(bool on);
  void SetVerticalScrollBar(bool on);
  // Whether Enter starts a new line (default) and Tab types a tab (not by default); keys the memo does
  // not take go to the form as dialog keys.
  void SetWantReturns(bool on) noexcept { wantReturns_ = on; }
  void SetWantTabs(bool on) noexcept { wantTabs_ = on; }

  std::function<void()> OnChange;

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  bool WantsKey(WORD key) const override;
  const char* TextPropertyName() const override { return nullptr; }
  forms::Color DefaultColor() const override { return clWindow; }

 private:
  bool wantReturns_ = true, wantTabs_ = false, settingText_ = false;
};

// A whole number in an edit with up and down arrows, kept between MinValue and MaxValue unless both
// are equal.
class SpinEdit : public Control {
 public:
  explicit SpinEdit(Component* owner, Control* parent = nullptr);
  // The number shown; text that is no number counts as MinValue.
  int Value() const;
  // Runs OnChange when the text differs.
  void SetValue(int value);
  void SetRange(int minValue, int maxValue);
  int MinValue() const noexcept { return min_; }
  int MaxValue() const noexcept { return max_; }
  void SetMaxLength(int chars);

  std::function<void()> OnChange;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  const char* TextPropertyName() const override { return nullptr; }

 private:
  int Clamp(int v) const;
  HWND edit_ = nullptr, arrows_ = nullptr;
  int min_ = 0, max_ = 0;
};

}  // namespace kit::forms
