// Top-level forms: border and position, show and hide, close query and close, modal runs with modal
// results, key preview, dialog keys (Tab, Enter for the default button, Escape for the cancel button),
// the focus kept across activation, and the tooltips of the form's hints.
#pragma once

#include "kit/forms/Control.h"

#include <functional>

namespace kit::forms {

class Button;

enum BorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow };
using BorderIcons = unsigned;
constexpr BorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4;
enum FormStyle { fsNormal, fsStayOnTop };
enum FormPosition { poDesigned, poScreenCenter };
enum WindowState { wsNormal, wsMinimized, wsMaximized };
enum CloseAction { caNone, caHide, caFree, caMinimize };

class Form : public Control {
 public:
  // A hidden form, owned (as a window) by the application's main form when there is one. A form made
  // with Create or CreateForm is freed by its owner; one on the stack or as a member by its scope.
  explicit Form(Component* owner);
  ~Form() override;

  // Set the border before client sizes: a new border keeps the outer size.
  forms::BorderStyle GetBorderStyle() const noexcept { return borderStyle_; }
  void SetBorderStyle(forms::BorderStyle style);
  void SetBorderIcons(BorderIcons icons);
  void SetFormStyle(forms::FormStyle style);
  // Where the form goes each time it is shown.
  void SetPosition(FormPosition position) noexcept { position_ = position; }
  forms::WindowState GetWindowState() const;
  void SetWindowState(forms::WindowState state);
  // With key preview the form's OnKeyDown and OnKeyUp see every key before the focused control.
  bool KeyPreview() const noexcept { return keyPreview_; }
  void SetKeyPreview(bool on) noexcept { keyPreview_ = on; }
  // The control that gets the focus when the form is activated.
  Control* ActiveControl() const;
  void SetActiveControl(Control* c);
  // The window this one stays in front of; null gives the form its own task-bar entry.
  void SetOwnerWindow(HWND owner);

  int ModalResult() const noexcept { return modalResult_; }
  // While the form runs modally, a result other than mrNone closes it (after the close query), also
  // when set from the idle hook: the modal loop is woken for it.
  void SetModalResult(int result) noexcept;
  bool Modal() const noexcept { return modal_; }
  // Shows the form with every other window of the thread disabled until a modal result is set; the
  // idle hook keeps running meanwhile. Returns the result (mrCancel when the application terminates).
  int ShowModal();
  // Showing runs OnShow first and places the form by its position; hiding runs OnHide.
  void SetVisible(bool visible) override;
  // A modal form gets mrCancel; otherwise the close query, OnClose, and the chosen action (closing
  // the main form terminates the application).
  void Close();
  bool CloseQuery();
  // Frees a form made by Create or CreateForm once the current message is done.
  void Release();

  // Moves the focus to the next (or previous) control in tab order.
  void SelectNext(Control* from, bool forward);
  // The form's answer to a key its focused control did not take: Tab and Shift+Tab move the focus,
  // Enter clicks the focused or the default button, Escape the cancel button. True when consumed.
  bool DialogKey(Control* target, WORD key, ShiftState shift);
  // Alt and a letter: clicks the button, check box or radio button whose caption marks that letter
  // with "&". True when one took it.
  bool Mnemonic(wchar_t ch);
  // Adds or removes the tooltip of a control of this form.
  void SetHintTool(Control& c, bool on);
  // Takes the application's hint times.
  void ApplyHintTimes();
  // The message a form posts to itself to be freed.
  static UINT ReleaseMessage();

  std::function<void()> OnShow, OnHide, OnActivate, OnDeactivate;
  std::function<void(bool& canClose)> OnCloseQuery;
  std::function<void(CloseAction& action)> OnClose;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void ApplyStyle();
  void PlaceByPosition();
  void FocusFirst();
  void CloseModal();
  Button* FindButton(bool defaultButton);

  forms::BorderStyle borderStyle_ = bsSizeable;
  BorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
  forms::FormStyle formStyle_ = fsNormal;
  FormPosition position_ = poDesigned;
  forms::WindowState pendingState_ = wsNormal;
  bool keyPreview_ = false;
  int modalResult_ = mrNone;
  bool modal_ = false;
  bool minimized_ = false;
  HWND tooltip_ = nullptr;
  HWND focusKept_ = nullptr;
};

}  // namespace kit::forms
