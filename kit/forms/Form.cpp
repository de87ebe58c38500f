// Top-level forms: style, showing, closing, modal runs, dialog keys, focus and hints.
#include "kit/forms/Form.h"

#include "kit/forms/Application.h"
#include "kit/forms/Buttons.h"
#include "kit/text/Utf.h"

#include <commctrl.h>

#include <stdexcept>
#include <vector>

namespace kit::forms {

namespace {

// State passed through EnumThreadWindows' LPARAM: the window to leave alone and the windows
// collected.
struct DisableContext {
  HWND keep;
  std::vector<HWND> disabled;
};

// Only windows that are visible and enabled are collected, so windows already disabled or hidden
// are not switched on when the modal run ends.
BOOL CALLBACK CollectEnabled(HWND h, LPARAM lp) {
  auto* c = reinterpret_cast<DisableContext*>(lp);
  if (h != c->keep && IsWindowVisible(h) && IsWindowEnabled(h)) c->disabled.push_back(h);
  return TRUE;
}

// Disables every visible, enabled top-level window of this thread but one; the list re-enables them.
std::vector<HWND> DisableThreadWindows(HWND keep) {
  DisableContext ctx{keep, {}};
  EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(&ctx));
  for (HWND h : ctx.disabled) EnableWindow(h, FALSE);
  return ctx.disabled;
}

// Re-enables in reverse order, skipping any window destroyed during the modal run.
void EnableWindows(const std::vector<HWND>& windows) {
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (IsWindow(*it)) EnableWindow(*it, TRUE);
}

}  // namespace

// The form is owned by the main form when there is one. A form without an owner gets
// WS_EX_APPWINDOW, so it has its own taskbar button.
Form::Form(Component* owner) : Control(owner, TopLevel{}) {
  CreateParams p;
  p.style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.bounds = {CW_USEDEFAULT, CW_USEDEFAULT, 400, 300};
  if (Form* main = App().MainForm()) p.ownerWindow = main->Handle();
  if (!p.ownerWindow) p.exStyle |= WS_EX_APPWINDOW;
  CreateWnd(p);
}

Form::~Form() {
  // Clears the application's main-form pointer so it does not outlive the form.
  if (App().MainForm() == this) App().SetMainForm(nullptr);
}

// The id is registered once per process, and the same name gives the same id. Release posts it.
UINT Form::ReleaseMessage() {
  static const UINT id = RegisterWindowMessageW(L"KestruneFormsRelease");
  return id;
}

void Form::SetBorderStyle(forms::BorderStyle style) {
  borderStyle_ = style;
  ApplyStyle();
}

void Form::SetBorderIcons(BorderIcons icons) {
  borderIcons_ = icons;
  ApplyStyle();
}

void Form::SetFormStyle(forms::FormStyle style) {
  formStyle_ = style;
  // Only fsStayOnTop makes the window topmost; any other style takes it out of the topmost band.
  SetWindowPos(Handle(), style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Keeps only the state bits and three extended styles, then rebuilds the frame from the border
// style and icons. bsDialog with biSystemMenu | biMaximize gives WS_CAPTION | WS_SYSMENU with
// WS_EX_DLGMODALFRAME and no maximize box, because only bsSingle and bsSizeable get boxes.
void Form::ApplyStyle() {
  const HWND h = Handle();
  LONG style = GetWindowLongW(h, GWL_STYLE) &
               (WS_VISIBLE | WS_DISABLED | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_MINIMIZE | WS_MAXIMIZE);
  LONG ex = GetWindowLongW(h, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_CONTROLPARENT | WS_EX_APPWINDOW);
  switch (borderStyle_) {
    case bsNone: style |= WS_POPUP; break;
    case bsSingle: style |= WS_CAPTION; break;
    case bsSizeable: style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog: style |= WS_CAPTION; ex |= WS_EX_DLGMODALFRAME; break;
    case bsToolWindow: style |= WS_CAPTION; ex |= WS_EX_TOOLWINDOW; break;
  }
  if (borderStyle_ != bsNone && (borderIcons_ & biSystemMenu)) {
    style |= WS_SYSMENU;
    if (borderStyle_ == bsSingle || borderStyle_ == bsSizeable) {
      if (borderIcons_ & biMinimize) style |= WS_MINIMIZEBOX;
      if (borderIcons_ & biMaximize) style |= WS_MAXIMIZEBOX;
    }
  }
  SetWindowLongW(h, GWL_STYLE, style);
  SetWindowLongW(h, GWL_EXSTYLE, ex);
  SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetOwnerWindow(HWND owner) {
  // For a top-level window, GWLP_HWNDPARENT sets the owner. The taskbar flag then follows the same
  // rule as in the constructor.
  SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  LONG ex = GetWindowLongW(Handle(), GWL_EXSTYLE);
  ex = owner ? (ex & ~WS_EX_APPWINDOW) : (ex | WS_EX_APPWINDOW);
  SetWindowLongW(Handle(), GWL_EXSTYLE, ex);
}

forms::WindowState Form::GetWindowState() const {
  // A hidden form reports the state that SetVisible will apply when it shows.
  if (!Visible()) return pendingState_;
  if (IsIconic(Handle())) return wsMinimized;
  if (IsZoomed(Handle())) return wsMaximized;
  return wsNormal;
}

void Form::SetWindowState(forms::WindowState state) {
  pendingState_ = state;
  if (!Visible()) return;
  ShowWindow(Handle(), state == wsMinimized ? SW_MINIMIZE : state == wsMaximized ? SW_MAXIMIZE : SW_RESTORE);
}

Control* Form::ActiveControl() const {
  // focusKept_ may name a window since destroyed or moved, so it is checked first; FromHandle
  // gives null for a window that is not a kit control.
  if (focusKept_ && IsWindow(focusKept_) && IsChild(Handle(), focusKept_)) return FromHandle(focusKept_);
  return nullptr;
}

void Form::SetActiveControl(Control* c) {
  focusKept_ = c ? c->Handle() : nullptr;
  // The focus moves now only if the form is active; otherwise WM_ACTIVATE restores it later from
  // focusKept_.
  if (c && GetActiveWindow() == Handle() && c->CanFocus()) c->SetFocus();
}

void Form::PlaceByPosition() {
  if (position_ != poScreenCenter) return;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Bounds b = BoundsRect();
  // Centres on the work area. With a work area of 0,0–1920,1040 and a 400x300 form, the form goes
  // to 760,370.
  SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - b.width) / 2,
               work.top + (work.bottom - work.top - b.height) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetVisible(bool visible) {
  if (Visible() == visible) return;
  if (visible) {
    // OnShow runs before placing and showing, so size or state changes made in it take effect.
    // OnHide runs after the window is hidden.
    if (OnShow) OnShow();
    PlaceByPosition();
    const int cmd = pendingState_ == wsMaximized ? SW_SHOWMAXIMIZED
                    : pendingState_ == wsMinimized ? SW_SHOWMINIMIZED
                                                   : SW_SHOW;
    ShowWindow(Handle(), cmd);
  } else {
    ShowWindow(Handle(), SW_HIDE);
    if (OnHide) OnHide();
  }
}

bool Form::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  return canClose;
}

// During a modal run, closing only sets mrCancel, and ShowModal's loop then goes through
// CloseModal. For the main form, any action but caNone ends the application. The default case
// covers caFree.
void Form::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  CloseAction action = caHide;
  if (OnClose) OnClose(action);
  if (action == caNone) return;
  if (App().MainForm() == this) {
    App().Terminate();
    return;
  }
  switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    default: Release(); break;
  }
}

void Form::SetModalResult(int result) noexcept {
  modalResult_ = result;
  // The posted WM_NULL wakes ShowModal's loop if App().HandleMessage is waiting, so the new result
  // is seen at once.
  if (modal_ && result != mrNone) PostMessageW(Handle(), WM_NULL, 0, 0);
}

// Posted, so it takes effect only when the loop reaches the message, after the current handler has
// returned.
void Form::Release() { PostMessageW(Handle(), ReleaseMessage(), 0, 0); }

// A refused CloseQuery or a caNone action resets the result to mrNone, so the modal run goes on.
// caHide and caMinimize end it, and caFree also releases the form.
void Form::CloseModal() {
  CloseAction action = caNone;
  if (CloseQuery()) {
    action = caHide;
    if (OnClose) OnClose(action);
  }
  if (action == caNone) modalResult_ = mrNone;
  if (action == caFree) Release();
}

int Form::ShowModal() {
  // ReleaseCapture frees the mouse from any window still holding it. The active window is saved so
  // activation can return to it.
  if (Visible() || modal_) throw std::logic_error("ShowModal: the form is already showing");
  ReleaseCapture();
  const HWND previous = GetActiveWindow();
  modal_ = true;
  modalResult_ = mrNone;
  const std::vector<HWND> disabled = DisableThreadWindows(Handle());
  // Its destructor runs on return and on any exception from a handler inside the loop, so the
  // other windows are never left disabled.
  struct Restore {
    Form& form;
    const std::vector<HWND>& disabled;
    HWND previous;
    ~Restore() {
      // Enable the others before hiding, so the activation goes back to them and not to another program.
      EnableWindows(disabled);
      if (form.Handle()) form.Hide();
      if (previous && IsWindow(previous)) SetActiveWindow(previous);
      form.modal_ = false;
    }
  } restore{*this, disabled, previous};
  Show();
  for (;;) {
    // On each pass, a vanished window or a terminating application forces mrCancel; otherwise a
    // set result is put to CloseModal, which may veto it.
    if (!Handle() || App().Terminated())
      modalResult_ = mrCancel;  // the application ends, or the window went away under the modal run
    else if (modalResult_ != mrNone)
      CloseModal();
    if (modalResult_ != mrNone) break;
    App().HandleMessage();
  }
  return modalResult_;
}

void Form::FocusFirst() {
  // GetNextDlgTabItem can return a window that is not a child of this form, hence the IsChild
  // check. Without a usable tab stop, the form takes the focus itself.
  if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE); first && IsChild(Handle(), first))
    ::SetFocus(first);
  else
    ::SetFocus(Handle());
}

void Form::SelectNext(Control* from, bool forward) {
  // Starting from null, as for the form itself, gives the first or last tab stop. The TRUE flag
  // searches backwards.
  HWND start = from && from != this ? from->Handle() : nullptr;
  if (HWND next = GetNextDlgTabItem(Handle(), start, forward ? FALSE : TRUE)) ::SetFocus(next);
}

Button* Form::FindButton(bool defaultButton) {
  // Depth-first in creation order; the first showing, enabled Default (or Cancel) button wins.
  std::function<Button*(Control&)> find = [&](Control& c) -> Button* {
    for (Control* child : c.Controls()) {
      auto* b = dynamic_cast<Button*>(child);
      if (b && (defaultButton ? b->Default() : b->Cancel()) && b->Showing() && b->Enabled()) return b;
      if (Button* inner = find(*child)) return inner;
    }
    return nullptr;
  };
  return find(*this);
}

namespace {

// True when the caption marks ch with a single "&" ("&&" is a plain ampersand).
bool MarksMnemonic(const std::wstring& caption, wchar_t ch) {
  // "Save && &Quit" with 'q': the "&&" is skipped, and "&Q" matches after CharUpperW uppercases
  // the single characters. Only the first single "&" counts, and a trailing lone "&" counts as
  // nothing.
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != L'&') continue;
    if (caption[i + 1] == L'&') {
      ++i;
      continue;
    }
    return CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(caption[i + 1]))) ==
           CharUpperW(reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(ch)));
  }
  return false;
}

}  // namespace

// Only buttons and checkable buttons answer. BM_CLICK makes the system click the button as the
// user would.
bool Form::Mnemonic(wchar_t ch) {
  std::function<Control*(Control&)> find = [&](Control& c) -> Control* {
    for (Control* child : c.Controls()) {
      const bool clickable = dynamic_cast<Button*>(child) || dynamic_cast<CheckableButton*>(child);
      if (clickable && child->Showing() && child->Enabled() && MarksMnemonic(kit::Widen(child->Caption()), ch))
        return child;
      if (Control* inner = find(*child)) return inner;
    }
    return nullptr;
  };
  Control* target = find(*this);
  if (!target) return false;
  SendMessageW(target->Handle(), BM_CLICK, 0, 0);
  return true;
}

// Tab with Ctrl or Alt is left alone, and Shift+Tab moves backwards. Enter clicks the focused
// button itself, otherwise the default button. Escape is consumed even when there is no cancel
// button.
bool Form::DialogKey(Control* target, WORD key, ShiftState shift) {
  switch (key) {
    case VK_TAB:
      if (shift & (ssCtrl | ssAlt)) return false;
      SelectNext(target, !(shift & ssShift));
      return true;
    case VK_RETURN:
      if (shift & ssAlt) return false;
      if (auto* b = dynamic_cast<Button*>(target))
        b->Click();
      else if (Button* d = FindButton(true))
        d->Click();
      return true;  // also when nothing took it: an Enter nobody wants makes no line break and no beep
    case VK_ESCAPE:
      if (Button* c = FindButton(false)) c->Click();
      return true;
    default:
      return false;
  }
}

void Form::SetHintTool(Control& c, bool on) {
  // The tooltip window is made when the first tool is switched on, and its delay times are set
  // then. TTF_SUBCLASS lets it watch the tool's mouse messages, and the text is asked for through
  // the callback. The probe is a copy because TTM_GETTOOLINFOW writes into it. Tools are added
  // only when absent and removed only when present, so repeated calls are harmless.
  if (!c.Handle() || !Handle()) return;
  if (!tooltip_) {
    if (!on) return;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    if (!tooltip_) return;
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 400);
    ApplyHintTimes();
  }
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = &c == this ? Handle() : GetParent(c.Handle());
  ti.uId = reinterpret_cast<UINT_PTR>(c.Handle());
  ti.lpszText = LPSTR_TEXTCALLBACKW;
  TOOLINFOW probe = ti;
  const bool present = SendMessageW(tooltip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&probe)) != 0;
  if (on && !present) SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  if (!on && present) SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}

void Form::ApplyHintTimes() {
  if (!tooltip_) return;
  // Times are in milliseconds: a HintPause of 500 gives a reshow delay of 100.
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELPARAM(App().HintPause(), 0));
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_RESHOW, MAKELPARAM(App().HintPause() / 5, 0));
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, MAKELPARAM(App().HintHidePause(), 0));
}

LRESULT Form::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // WM_CLOSE goes through Close instead of the default handling, so a hint, a veto or a modal
    // run can replace destruction.
    case WM_CLOSE:
      Close();
      return 0;
    case WM_ACTIVATE:
      // On deactivation, the focused child is remembered for the next activation.
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle(), focus)) focusKept_ = focus;
        if (OnDeactivate) OnDeactivate();
        return 0;
      }
      // A non-zero high word means the form is minimised, so the focus is not restored then.
      if (!HIWORD(wp)) {  // not minimised: give the focus back to where it was
        if (focusKept_ && IsWindow(focusKept_) && IsChild(Handle(), focusKept_) && IsWindowVisible(focusKept_) &&
            IsWindowEnabled(focusKept_))
          ::SetFocus(focusKept_);
        else
          FocusFirst();
      }
      if (OnActivate) OnActivate();
      return 0;
    case WM_SIZE: {
      // OnRestore runs only for the main form, and only when it leaves the minimised state. The
      // message then goes on to the base handling.
      const bool wasMinimized = minimized_;
      minimized_ = wp == SIZE_MINIMIZED;
      if (wasMinimized && !minimized_ && App().MainForm() == this && App().OnRestore) App().OnRestore();
      break;
    }
    default:
      break;
  }
  return Control::WndProc(msg, wp, lp);
}

}  // namespace kit::forms
