// The window base of the forms kit: one object per window, bound to its HWND once (the creation parameter
// and the user-data slot for our own window classes; a comctl32 subclass and a window property for the
// system's controls, whose user data is not ours to vouch for) and unbound at WM_NCDESTROY. Every window procedure runs behind an exception firewall; notifications that
// Win32 sends to a parent are handed back to the child they concern, each to exactly one event.
#pragma once

#include "kit/forms/Component.h"
#include "kit/forms/Graphics.h"
#include "kit/forms/Types.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kit::forms {

class Form;
class PopupMenu;

class Control : public Component {
 public:
  ~Control() override;
  Control* AsControl() noexcept override { return this; }
  std::vector<TextProperty> TextProperties() override;

  HWND Handle() const noexcept { return hwnd_; }
  // The kit object of a window of this process; null for any other window.
  static Control* FromHandle(HWND hwnd) noexcept;

  Control* Parent() const noexcept { return parent_; }
  // The child controls in creation order.
  const std::vector<Control*>& Controls() const noexcept { return children_; }
  // The top-level form this control sits on (the form itself for a form).
  Form* ParentForm() noexcept;

  // Bounds in the parent's client coordinates (screen coordinates for a form).
  Bounds BoundsRect() const;
  int Left() const { return BoundsRect().left; }
  int Top() const { return BoundsRect().top; }
  int Width() const { return BoundsRect().width; }
  int Height() const { return BoundsRect().height; }
  void SetBounds(int left, int top, int width, int height);
  void SetBounds(const Bounds& b) { SetBounds(b.left, b.top, b.width, b.height); }
  void SetLeft(int v);
  void SetTop(int v);
  void SetWidth(int v);
  void SetHeight(int v);
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  // Size limits that SetBounds and alignment keep (0: no limit).
  void SetConstraints(int minWidth, int minHeight, int maxWidth = 0, int maxHeight = 0);
  int MinWidth() const noexcept { return minWidth_; }

  forms::Align GetAlign() const noexcept { return align_; }
  void SetAlign(forms::Align a);
  // Places the aligned children again (done by itself on resizes and on changes of the children).
  void Realign();

  bool Visible() const;
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible together with every parent.
  bool Showing() const;
  bool Enabled() const;
  void SetEnabled(bool enabled);

  std::string Caption() const;
  virtual void SetCaption(const std::string& text);
  const std::string& Hint() const noexcept { return hint_; }
  void SetHint(const std::string& hint);
  // Whether the hint shows as a tooltip; by default a control follows its parent (ParentShowHint).
  bool ShowHint() const;
  void SetShowHint(bool show);

  forms::Color GetColor() const;
  void SetColor(forms::Color c);
  void SetParentColor(bool parentColor);
  forms::Font GetFont() const;
  void SetFont(const forms::Font& font);
  forms::Cursor GetCursor() const noexcept { return cursor_; }
  void SetCursor(forms::Cursor c) noexcept { cursor_ = c; }
  // The menu that pops up on a right click (or the menu key) over the control.
  void SetPopupMenu(PopupMenu* menu) noexcept { popupMenu_ = menu; }

  bool TabStop() const;
  void SetTabStop(bool tabStop);
  void SetFocus();
  // True when the keyboard focus is on this control (or inside a system window it is made of).
  bool Focused() const;
  bool CanFocus() const;
  void Invalidate();
  void Repaint();
  void BringToFront();
  void SendToBack();

  // Does what a user's click does (a button's modal result, a link's opening), then runs OnClick.
  virtual void Click();

  std::function<void()> OnClick, OnDblClick, OnResize;
  std::function<void(MouseButton button, ShiftState shift, int x, int y)> OnMouseDown, OnMouseUp;
  std::function<void(ShiftState shift, int x, int y)> OnMouseMove;
  // Key events; a handler that sets key to 0 consumes the key.
  std::function<void(WORD& key, ShiftState shift)> OnKeyDown, OnKeyUp;

  // The control that has the keyboard focus (the nearest kit control around the focused window).
  static Control* FocusedControl() noexcept;
  // For the message loop: a key message for a system window inside a kit control (the edit of a combo
  // box) goes through that control's key handling. True when the message was consumed.
  static bool PreTranslateKey(const MSG& msg);

 protected:
  // parent null: the owner, when the owner is a control.
  Control(Component* owner, Control* parent);
  // A top-level window (a form), whatever its owner.
  struct TopLevel {};
  Control(Component* owner, TopLevel);

  struct CreateParams {
    const wchar_t* className = nullptr;  // null: the kit's own window class
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    Bounds bounds{0, 0, 100, 25};
    std::string text;
    HWND ownerWindow = nullptr;  // top-level windows only
  };
  // Makes the window; each concrete class calls it once from its constructor.
  void CreateWnd(const CreateParams& params);

  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  // The default handling: the system class's procedure, or DefWindowProc for our own class.
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
  // A message the parent received about this control (WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_VSCROLL,
  // WM_DRAWITEM, WM_CTLCOLOR*). True when handled, with the result to return.
  virtual bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);

  virtual void DblClick();
  virtual void KeyDown(WORD& key, ShiftState shift);
  virtual void KeyUp(WORD& key, ShiftState shift);
  virtual void MouseDown(MouseButton button, ShiftState shift, int x, int y);
  virtual void MouseUp(MouseButton button, ShiftState shift, int x, int y);
  virtual void MouseMove(ShiftState shift, int x, int y);
  virtual void Resize();
  // Drawing of our own window classes, after the background was filled with the colour.
  virtual void Paint(Canvas& canvas);
  // The client area that aligned children share.
  virtual Bounds AlignRect() const;
  // The window rectangle for wanted bounds (a combo box adds its drop-down list).
  virtual Bounds WindowBounds(const Bounds& wanted) const { return wanted; }
  // A child was made, moved, resized, shown or hidden.
  virtual void ChildrenChanged() {}
  // True when the control itself takes Tab, Enter or Escape instead of the form's dialog keys.
  virtual bool WantsKey(WORD key) const;
  // The name of the control's window text among its published texts; null when it has none.
  virtual const char* TextPropertyName() const { return "Caption"; }
  virtual forms::Color DefaultColor() const { return clBtnFace; }
  // The font changed (own or inherited) and has been sent to the window.
  virtual void FontChanged() {}
  bool OwnClass() const noexcept { return !subclassed_; }

 private:
  friend LRESULT CALLBACK KitOwnClassProc(HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK KitSubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp);
  bool HandleKey(UINT msg, WORD& key, LPARAM lp);
  bool HandleMouse(UINT msg, WPARAM wp, LPARAM lp);
  void EndPress(int x, int y, ShiftState shift);
  void ApplyFont();
  void UpdateHintTool();
  void RequestParentAlign();

  HWND hwnd_ = nullptr;
  Control* parent_;
  std::vector<Control*> children_;
  bool subclassed_ = false;
  forms::Align align_ = alNone;
  int minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
  bool aligning_ = false;
  std::string hint_;
  std::wstring hintShown_;
  std::optional<bool> showHint_;  // unset: as the parent
  std::optional<forms::Color> color_;
  std::optional<forms::Font> font_;
  forms::Cursor cursor_ = crDefault;
  PopupMenu* popupMenu_ = nullptr;
  std::optional<MouseButton> pressed_;  // a button went down here and holds the mouse capture
  bool clickPending_ = false;
  bool suppressChar_ = false;
  bool parentColor_ = false;
};

// The modifier keys held now (for key events that come without them).
ShiftState KeyboardShiftState();

}  // namespace kit::forms
