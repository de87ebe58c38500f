// The window base: binding, the firewalled window procedures, notifications handed back to the child
// they concern, bounds and alignment, colours, fonts, hints, cursors, mouse presses and key events.
#include "kit/forms/Control.h"

#include "kit/forms/Align.h"
#include "kit/forms/Application.h"
#include "kit/forms/Form.h"
#include "kit/forms/Menu.h"
#include "kit/forms/Screen.h"
#include "kit/text/Utf.h"
#include "kit/win/Win32Error.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

namespace kit::forms {

// These window procedures are declared ahead of the anonymous namespace so that RegisterClasses
// and CreateWnd can name them.
LRESULT CALLBACK KitOwnClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK KitSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref);

namespace {

const wchar_t kControlClass[] = L"KestruneControl";
// The window property that marks a system control as ours and names its object.
const wchar_t kControlProp[] = L"KestruneControl";
const wchar_t kFormClass[] = L"KestruneForm";
// These atoms stay 0 until RegisterClasses has run. FromHandle compares a window's class atom
// against them.
ATOM g_controlAtom = 0, g_formAtom = 0;  // interface thread only

HICON ProgramIcon() {
  // With LR_SHARED the system manages the icon, so it is never destroyed here. A program without a
  // MAINICON resource gets the stock application icon.
  HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 0, 0,
                                             LR_DEFAULTSIZE | LR_SHARED));
  return icon ? icon : LoadIconW(nullptr, IDI_APPLICATION);
}

void RegisterClasses() {
  if (g_controlAtom) return;
  // The static local runs InitCommonControlsEx once per process, before any window is made. Its
  // result is not checked.
  static bool commonControls = [] {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)commonControls;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = KitOwnClassProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpszClassName = kControlClass;
  g_controlAtom = RegisterClassExW(&wc);
  if (!g_controlAtom) ThrowLastError("RegisterClassEx", "KestruneControl");
  // The same WNDCLASSEXW is reused for forms. Forms keep only CS_DBLCLKS, so a form is not
  // repainted in full on every resize, and only forms get the program icon.
  wc.style = CS_DBLCLKS;
  wc.hIcon = ProgramIcon();
  wc.lpszClassName = kFormClass;
  g_formAtom = RegisterClassExW(&wc);
  if (!g_formAtom) ThrowLastError("RegisterClassEx", "KestruneForm");
}

int NextControlId() {
  static int id = 100;
  // Child ids run 101, 102 and so on up to 0x7FFF, then start again at 101.
  if (++id > 0x7FFF) id = 101;
  return id;
}

MouseButton ButtonOf(UINT msg) {
  switch (msg) {
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: return mbRight;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: return mbMiddle;
    // Any message not listed, the left-button ones included, reports mbLeft.
    default: return mbLeft;
  }
}

ShiftState MouseShift(WPARAM wp) {
  ShiftState s = 0;
  if (wp & MK_SHIFT) s |= ssShift;
  if (wp & MK_CONTROL) s |= ssCtrl;
  if (wp & MK_LBUTTON) s |= ssLeft;
  if (wp & MK_RBUTTON) s |= ssRight;
  if (wp & MK_MBUTTON) s |= ssMiddle;
  // The mouse wParam has no Alt flag, so Alt is read from the key state, where a negative value
  // means down.
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

bool IsKeyMessage(UINT msg) {
  return msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYUP;
}

// The nearest kit control at or around a window of this process.
Control* KitControlAround(HWND h) {
  // The walk goes up from the window until it finds a kit control. A system window made inside a
  // kit control, and not bound itself, therefore resolves to that control.
  for (; h; h = GetAncestor(h, GA_PARENT)) {
    if (Control* c = Control::FromHandle(h)) return c;
    // This is tested after FromHandle, so a top-level kit window is still found before the walk
    // stops at it.
    if (!(GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return nullptr;
}

// Exceptions must not unwind through the system's window-procedure callbacks. Each one is
// reported, and the message is answered with 0.
LRESULT Firewalled(Control* self, UINT msg, WPARAM wp, LPARAM lp,
                   LRESULT (*call)(Control*, UINT, WPARAM, LPARAM)) noexcept {
  try {
    return call(self, msg, wp, lp);
  } catch (...) {
    App().ReportException("window procedure");
    return 0;
  }
}

}  // namespace

// The procedure of our own window classes: the object comes with WM_NCCREATE and stays in the user data.
LRESULT CALLBACK KitOwnClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Control* self;
  // CreateWnd passes this as lpCreateParams for its own classes only. Messages that come before
  // WM_NCCREATE find no user data and go to DefWindowProc below.
  if (msg == WM_NCCREATE) {
    self = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    self->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  // The release is handled before WndProc is called, so no handler of the form is running when it
  // is freed. A form with no owner is not freed here.
  if (msg == Form::ReleaseMessage()) {
    // The form is freed here, outside every handler of its own; nothing may touch self afterwards.
    Form* form = dynamic_cast<Form*>(self);
    if (form && form->Owner()) {
      Component* owner = form->Owner();
      Guarded("release", [&] { owner->Destroy(*form); });
    }
    return 0;
  }
  const LRESULT r = Firewalled(self, msg, wp, lp, [](Control* c, UINT m, WPARAM w, LPARAM l) {
    return c->WndProc(m, w, l);
  });
  // Unbinding after WM_NCDESTROY sends any later message for this handle to DefWindowProc and
  // clears the object's window handle.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
  }
  return r;
}

// The procedure wrapped around a system control: the object is the subclass's reference data.
LRESULT CALLBACK KitSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
  Control* self = reinterpret_cast<Control*>(ref);
  const LRESULT r = Firewalled(self, msg, wp, lp, [](Control* c, UINT m, WPARAM w, LPARAM l) {
    return c->WndProc(m, w, l);
  });
  if (msg == WM_NCDESTROY) {
    // The subclass id 0 and the property match the ones installed in CreateWnd. Removing the
    // property stops FromHandle from finding this object through a handle the system may reuse.
    RemoveWindowSubclass(hwnd, KitSubclassProc, 0);
    RemovePropW(hwnd, kControlProp);
    self->hwnd_ = nullptr;
  }
  return r;
}

// When no parent is given, an owner that is itself a control (through AsControl) becomes the
// parent.
Control::Control(Component* owner, Control* parent)
    : Component(owner), parent_(parent ? parent : (owner ? owner->AsControl() : nullptr)) {
  if (parent_) parent_->children_.push_back(this);
}

// The TopLevel form always has no parent, even when the owner is a control.
Control::Control(Component* owner, TopLevel) : Component(owner), parent_(nullptr) {}

Control::~Control() {
  if (parent_) {
    std::erase(parent_->children_, this);
    parent_->ChildrenChanged();
  }
  // The children are only orphaned, not freed. DestroyWindow below also destroys their windows,
  // and each child's WM_NCDESTROY clears its handle.
  for (Control* c : children_) c->parent_ = nullptr;
  if (hwnd_) DestroyWindow(hwnd_);  // WM_NCDESTROY unbinds
}

void Control::CreateWnd(const CreateParams& p) {
  RegisterClasses();
  const bool own = p.className == nullptr;
  // A null class name picks the kit's own classes: the control class for children and the form
  // class for top-level windows.
  const wchar_t* cls = own ? (parent_ ? kControlClass : kFormClass) : p.className;
  DWORD style = p.style;
  HWND parentWnd = p.ownerWindow;
  HMENU id = nullptr;
  if (parent_) {
    parentWnd = parent_->hwnd_;
    id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId()));
  } else {
    // A window with no parent is made top-level: it drops WS_CHILD and uses p.ownerWindow as its
    // owner.
    style &= ~WS_CHILD;
  }
  const Bounds& b = p.bounds;
  HWND h = CreateWindowExW(p.exStyle, cls, Widen(p.text).c_str(), style, b.left, b.top, b.width, b.height,
                           parentWnd, id, GetModuleHandleW(nullptr), own ? this : nullptr);
  if (!h) ThrowLastError("CreateWindowEx", Narrow(cls));
  if (!own) {
    subclassed_ = true;
    hwnd_ = h;
    // The property lets FromHandle find the object behind a system control. The subclass routes
    // the control's messages to WndProc.
    SetPropW(h, kControlProp, this);
    SetWindowSubclass(h, KitSubclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }
  ApplyFont();
  if (parent_) parent_->ChildrenChanged();
}

Control* Control::FromHandle(HWND hwnd) noexcept {
  if (!hwnd) return nullptr;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // A window of another process would give a pointer with no meaning here, so it maps to no
  // control.
  if (pid != GetCurrentProcessId()) return nullptr;
  const ATOM atom = static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM));
  if (atom && (atom == g_controlAtom || atom == g_formAtom))
    return reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // For a window of this process that is not a kit control, the property is absent and the result
  // is null.
  return static_cast<Control*>(GetPropW(hwnd, kControlProp));
}

Form* Control::ParentForm() noexcept {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<Form*>(c);
}

std::vector<TextProperty> Control::TextProperties() {
  std::vector<TextProperty> props = Component::TextProperties();
  // Each class names its caption property through TextPropertyName. A null name publishes no
  // caption, only the hint.
  if (const char* name = TextPropertyName())
    props.push_back({name, Caption(), [this](const std::string& v) { SetCaption(v); }});
  props.push_back({"Hint", hint_, [this](const std::string& v) { SetHint(v); }});
  return props;
}

// --- bounds and alignment ---

Bounds Control::BoundsRect() const {
  RECT r{};
  if (!hwnd_) return {};
  GetWindowRect(hwnd_, &r);
  // A child window's screen rectangle is mapped into its parent's client coordinates. Top-level
  // windows stay in screen coordinates.
  if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_CHILD)
    MapWindowPoints(nullptr, GetParent(hwnd_), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void Control::SetBounds(int left, int top, int width, int height) {
  // A maximum of 0 or less means no limit. The maximum is applied before the minimum, so the
  // minimum wins when they clash: a max of 100, min of 150 and width of 120 give 150.
  if (maxWidth_ > 0) width = std::min(width, maxWidth_);
  if (maxHeight_ > 0) height = std::min(height, maxHeight_);
  width = std::max(width, minWidth_);
  height = std::max(height, minHeight_);
  const Bounds w = WindowBounds({left, top, width, height});
  if (hwnd_) SetWindowPos(hwnd_, nullptr, w.left, w.top, w.width, w.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // Only aligned controls make the parent realign, which can move them back into their aligned
  // place.
  RequestParentAlign();
  if (parent_) parent_->ChildrenChanged();
}

// Each single-edge setter keeps the other three edges and goes through SetBounds, so the
// constraints and realignment still apply.
void Control::SetLeft(int v) {
  const Bounds b = BoundsRect();
  SetBounds(v, b.top, b.width, b.height);
}
void Control::SetTop(int v) {
  const Bounds b = BoundsRect();
  SetBounds(b.left, v, b.width, b.height);
}
void Control::SetWidth(int v) {
  const Bounds b = BoundsRect();
  SetBounds(b.left, b.top, v, b.height);
}
void Control::SetHeight(int v) {
  const Bounds b = BoundsRect();
  SetBounds(b.left, b.top, b.width, v);
}

int Control::ClientWidth() const {
  RECT r{};
  if (hwnd_) GetClientRect(hwnd_, &r);
  // A client rectangle always starts at 0,0, so right and bottom are the width and height. Both
  // are 0 when there is no window.
  return r.right;
}
int Control::ClientHeight() const {
  RECT r{};
  if (hwnd_) GetClientRect(hwnd_, &r);
  return r.bottom;
}
// The size of the border and caption is added back. With a width of 200 and a client width of 184,
// SetClientWidth(300) sets the width to 316.
void Control::SetClientWidth(int v) { SetWidth(v + Width() - ClientWidth()); }
void Control::SetClientHeight(int v) { SetHeight(v + Height() - ClientHeight()); }

void Control::SetConstraints(int minWidth, int minHeight, int maxWidth, int maxHeight) {
  minWidth_ = minWidth;
  minHeight_ = minHeight;
  maxWidth_ = maxWidth;
  maxHeight_ = maxHeight;
  // The current bounds are set again so that the new limits take effect at once.
  const Bounds b = BoundsRect();
  SetBounds(b.left, b.top, b.width, b.height);
}

void Control::SetAlign(forms::Align a) {
  if (align_ == a) return;
  align_ = a;
  if (parent_) parent_->Realign();
}

// The base area for aligned children is the whole client area. GroupBox overrides this to keep
// them inside its frame.
Bounds Control::AlignRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

void Control::Realign() {
  // aligning_ stops a nested Realign while the children are being moved, since the moves can run
  // their size handlers.
  if (!hwnd_ || aligning_) return;
  std::vector<Control*> aligned;
  std::vector<AlignItem> items;
  for (Control* c : children_) {
    // Hidden children and children without a window take no space. They are left out before
    // ArrangeAligned, which gets the rest in child order.
    if (c->align_ == alNone || !c->hwnd_ || !c->Visible()) continue;
    aligned.push_back(c);
    items.push_back({c->align_, c->BoundsRect(), c->minWidth_, c->minHeight_, c->maxWidth_, c->maxHeight_});
  }
  if (items.empty()) return;
  ArrangeAligned(AlignRect(), items);
  aligning_ = true;
  for (size_t i = 0; i < items.size(); ++i) {
    const Bounds& b = items[i].bounds;
    // Children already in place are not moved, so they get no needless WM_SIZE.
    if (b == aligned[i]->BoundsRect()) continue;
    const Bounds w = aligned[i]->WindowBounds(b);
    // SetWindowPos is called directly rather than SetBounds, so no RequestParentAlign re-enters.
    // The constraints went in through the AlignItem instead.
    SetWindowPos(aligned[i]->hwnd_, nullptr, w.left, w.top, w.width, w.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  aligning_ = false;
}

void Control::RequestParentAlign() {
  if (parent_ && align_ != alNone) parent_->Realign();
}

// --- state ---

bool Control::Visible() const { return hwnd_ && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE); }

void Control::SetVisible(bool visible) {
  if (!hwnd_ || Visible() == visible) return;
  // SW_SHOWNA shows the window without activating it.
  ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
  // Realign skips invisible children, so hiding an aligned control gives up its space and showing
  // it takes the space back.
  if (parent_ && align_ != alNone) parent_->Realign();
  if (parent_) parent_->ChildrenChanged();
}

// Unlike Visible, this is false when any ancestor window is hidden.
bool Control::Showing() const { return hwnd_ && IsWindowVisible(hwnd_); }

bool Control::Enabled() const { return hwnd_ && IsWindowEnabled(hwnd_); }

void Control::SetEnabled(bool enabled) {
  if (!hwnd_) return;
  EnableWindow(hwnd_, enabled);
  // Only the kit's own classes paint from their state, so only they need invalidating. System
  // controls redraw themselves.
  if (OwnClass()) Invalidate();
}

std::string Control::Caption() const {
  if (!hwnd_) return {};
  // The +1 leaves room for the terminator. The string is then cut to the count GetWindowTextW
  // reports, which can be less than the length first asked for.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(hwnd_)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), static_cast<int>(text.size()))));
  return Narrow(text);
}

void Control::SetCaption(const std::string& text) {
  if (!hwnd_) return;
  SetWindowTextW(hwnd_, Widen(text).c_str());
  if (OwnClass()) Invalidate();
}

void Control::SetHint(const std::string& hint) {
  hint_ = hint;
  UpdateHintTool();
}

bool Control::ShowHint() const {
  // With no setting of its own, a control follows its parent, and a control at the root without
  // one shows no hints.
  if (showHint_) return *showHint_;
  return parent_ ? parent_->ShowHint() : false;
}

void Control::SetShowHint(bool show) {
  showHint_ = show;
  // Every control below that follows its parent changes with it.
  std::function<void(Control&)> update = [&](Control& c) {
    c.UpdateHintTool();
    for (Control* child : c.children_)
      if (!child->showHint_) update(*child);
  };
  update(*this);
}

void Control::UpdateHintTool() {
  // Only a control under a form gets a hint tool, and it is active only while hints are shown and
  // the text is not empty.
  if (Form* form = ParentForm()) form->SetHintTool(*this, ShowHint() && !hint_.empty());
}

forms::Color Control::GetColor() const {
  // A colour is resolved in this order: the control's own colour, then the parent's when
  // parentColor_ is set, then DefaultColor.
  if (color_) return *color_;
  if (parentColor_ && parent_) return parent_->GetColor();
  return DefaultColor();
}

void Control::SetColor(forms::Color c) {
  color_ = c;
  parentColor_ = false;
  // RDW_ALLCHILDREN also repaints the children that take this colour from their parent.
  if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Control::SetParentColor(bool parentColor) {
  parentColor_ = parentColor;
  if (parentColor) color_.reset();
  if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

forms::Font Control::GetFont() const {
  if (font_) return *font_;
  // A control without its own font takes its parent's, and at the root a default Font.
  return parent_ ? parent_->GetFont() : forms::Font{};
}

void Control::SetFont(const forms::Font& font) {
  font_ = font;
  ApplyFont();
}

void Control::ApplyFont() {
  if (!hwnd_) return;
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont().Handle()), TRUE);
  FontChanged();
  // The new font spreads down recursively to every child that has no font of its own.
  for (Control* c : children_)
    if (!c->font_) c->ApplyFont();
  Invalidate();
}

bool Control::TabStop() const { return hwnd_ && (GetWindowLongW(hwnd_, GWL_STYLE) & WS_TABSTOP); }

void Control::SetTabStop(bool tabStop) {
  if (!hwnd_) return;
  // The tab stop exists only as a window style, so without a window it reads as false and changes
  // are dropped.
  LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  style = tabStop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
  SetWindowLongW(hwnd_, GWL_STYLE, style);
}

void Control::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

// Focus may sit in a system window inside a control. KitControlAround maps it to the kit control
// around it.
Control* Control::FocusedControl() noexcept { return KitControlAround(GetFocus()); }

bool Control::Focused() const { return hwnd_ && FocusedControl() == this; }

bool Control::CanFocus() const {
  if (!hwnd_ || !IsWindowVisible(hwnd_)) return false;
  // A control can take focus only if it is visible and every window up to its top-level window is
  // enabled.
  for (HWND h = hwnd_; h; h = GetAncestor(h, GA_PARENT)) {
    if (!IsWindowEnabled(h)) return false;
    if (!(GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return true;
}

void Control::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void Control::Repaint() {
  if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void Control::BringToFront() {
  if (!hwnd_) return;
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // A visible top-level window is also brought to the foreground. A child only changes its place
  // in the z-order.
  if (!parent_ && IsWindowVisible(hwnd_)) SetForegroundWindow(hwnd_);
}

void Control::SendToBack() {
  if (hwnd_) SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- events ---

void Control::Click() {
  if (OnClick) OnClick();
}
void Control::DblClick() {
  if (OnDblClick) OnDblClick();
}
// The key is passed by reference. A handler that sets it to 0 consumes it, which HandleKey checks.
void Control::KeyDown(WORD& key, ShiftState shift) {
  if (OnKeyDown) OnKeyDown(key, shift);
}
void Control::KeyUp(WORD& key, ShiftState shift) {
  if (OnKeyUp) OnKeyUp(key, shift);
}
void Control::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(button, shift, x, y);
}
void Control::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(button, shift, x, y);
}
void Control::MouseMove(ShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(shift, x, y);
}
void Control::Resize() {
  if (OnResize) OnResize();
}
void Control::Paint(Canvas&) {}
bool Control::WantsKey(WORD) const { return false; }

ShiftState KeyboardShiftState() {
  ShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= ssShift;
  if (GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
  if (GetKeyState(VK_MENU) < 0) s |= ssAlt;
  return s;
}

// Key preview of the form, the control's own key events, then the form's dialog keys (Tab, Enter, Escape).
bool Control::HandleKey(UINT msg, WORD& key, LPARAM lp) {
  const bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
  ShiftState shift = KeyboardShiftState();
  // Bit 29 of lParam is set when Alt is held, which also covers an Alt key that GetKeyState does
  // not report, as for Alt+F4.
  if ((msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP) && (lp & (1 << 29))) shift |= ssAlt;
  Form* form = ParentForm();
  // A form with KeyPreview sees each key of its controls first, but never previews keys sent to
  // itself.
  if (form && form != this && form->KeyPreview()) {
    if (down)
      form->KeyDown(key, shift);
    else
      form->KeyUp(key, shift);
    if (!key) return true;
  }
  if (down)
    KeyDown(key, shift);
  else
    KeyUp(key, shift);
  if (!key) return true;
  // Dialog keys run only on key down and only when the control does not want the key itself.
  // WantsKey is false in the base class.
  return down && form && !WantsKey(key) && form->DialogKey(this, key, shift);
}

bool Control::PreTranslateKey(const MSG& msg) {
  // Keys to kit controls go through their own HandleMessage. This catches keys sent to system
  // windows made inside a kit control and hands them to that control; true means the key was
  // consumed.
  if (!IsKeyMessage(msg.message) || FromHandle(msg.hwnd)) return false;
  Control* around = KitControlAround(GetAncestor(msg.hwnd, GA_PARENT));
  if (!around) return false;
  bool consumed = false;
  Guarded("key handling", [&] {
    WORD key = static_cast<WORD>(msg.wParam);
    consumed = around->HandleKey(msg.message, key, msg.lParam);
  });
  return consumed;
}

// Our own windows take the mouse while a button is down, so that every press ends with a release event
// (also when the capture is taken away), and a left press released inside the window is a click.
bool Control::HandleMouse(UINT msg, WPARAM wp, LPARAM lp) {
  const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
  const ShiftState shift = MouseShift(wp);
  switch (msg) {
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK: {
      const MouseButton b = ButtonOf(msg);
      const bool dbl = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
      if (OwnClass()) {
        // Only the first button pressed is remembered and takes the capture. Pressing another
        // button while it is held changes neither.
        if (!pressed_) {
          pressed_ = b;
          SetCapture(hwnd_);
        }
        // A double click clears clickPending_, so its release gives DblClick but no second Click.
        if (b == mbLeft) clickPending_ = !dbl;
        if (dbl && b == mbLeft) DblClick();
      }
      // MouseDown runs for system controls too. Only the press tracking, Click and DblClick are
      // limited to the kit's own classes.
      MouseDown(b, shift | (dbl ? ssDouble : 0), x, y);
      return true;
    }
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP: {
      const MouseButton b = ButtonOf(msg);
      // Releasing any button other than the one first pressed does not end the press.
      if (OwnClass() && pressed_ == b) {
        RECT rc;
        GetClientRect(hwnd_, &rc);
        const POINT p{x, y};
        // A left press gives a click only if it is released inside the client area. Pressing at
        // (10,10) and releasing at (-5,10) gives none.
        const bool click = clickPending_ && b == mbLeft && PtInRect(&rc, p);
        clickPending_ = false;
        // The press is cleared before ReleaseCapture. The WM_CAPTURECHANGED that follows then
        // finds no press, so EndPress does not send a second MouseUp.
        pressed_.reset();
        ReleaseCapture();
        if (click) Click();
      }
      MouseUp(b, shift, x, y);
      return true;
    }
    case WM_MOUSEMOVE:
      MouseMove(shift, x, y);
      return true;
    default:
      return false;
  }
}

// When the capture is taken away, this sends MouseUp for the pressed button and never Click.
void Control::EndPress(int x, int y, ShiftState shift) {
  if (!pressed_) return;
  const MouseButton b = *pressed_;
  pressed_.reset();
  clickPending_ = false;
  MouseUp(b, shift, x, y);
}

LRESULT Control::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (!hwnd_) return 0;
  // Subclassed system controls pass messages on down the subclass chain to the control's own
  // procedure. The kit's classes use DefWindowProcW.
  return subclassed_ ? DefSubclassProc(hwnd_, msg, wp, lp) : DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT Control::WndProc(UINT msg, WPARAM wp, LPARAM lp) { return HandleMessage(msg, wp, lp); }

bool Control::Notification(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  // This range covers every WM_CTLCOLOR message. The control's font colour and resolved background
  // are set, and its background brush is returned.
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    const HDC dc = reinterpret_cast<HDC>(wp);
    const forms::Color c = GetColor();
    SetTextColor(dc, ColorToRGB(GetFont().color));
    SetBkColor(dc, ColorToRGB(c));
    result = reinterpret_cast<LRESULT>(BrushOf(c));
    return true;
  }
  return false;
}

LRESULT Control::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
  // Hands a notification to the child control it concerns; true when that child handled it.
  auto reflect = [&](HWND child, LRESULT& result) {
    Control* c = FromHandle(child);
    // Only a kit control other than this one receives the notification. When nobody handles it,
    // the parent's default processing runs.
    return c && c != this && c->Notification(msg, wp, lp, result);
  };
  LRESULT result = 0;
  switch (msg) {
    case WM_COMMAND:
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC:
    case WM_HSCROLL: case WM_VSCROLL:
      // lParam is 0 for WM_COMMAND from a menu or accelerator and for a window's own scroll bars,
      // so those are not reflected.
      if (lp && reflect(reinterpret_cast<HWND>(lp), result)) return result;
      break;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      // The tooltip asks for its text on demand. The text is kept in the tool's hintShown_, so the
      // pointer stays valid after this returns.
      if (hdr->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
        Control* tool = (info->uFlags & TTF_IDISHWND) ? FromHandle(reinterpret_cast<HWND>(hdr->idFrom)) : nullptr;
        if (tool) {
          tool->hintShown_ = Widen(tool->hint_);
          info->lpszText = tool->hintShown_.data();
        }
        return 0;
      }
      if (reflect(hdr->hwndFrom, result)) return result;
      break;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      // Owner-drawn menu items have no control window, so they are not reflected.
      if (item->CtlType != ODT_MENU && reflect(item->hwndItem, result)) return result;
      break;
    }
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // WM_MEASUREITEM carries no window handle, so the child is found by its id from
      // NextControlId.
      if (item->CtlType != ODT_MENU && reflect(GetDlgItem(hwnd_, static_cast<int>(item->CtlID)), result))
        return result;
      break;
    }
    case WM_SIZE:
      // Children are aligned before Resize runs OnResize, so the handler sees them in place.
      Realign();
      Resize();
      break;
    case WM_ERASEBKGND:
      if (OwnClass()) {
        Canvas canvas(reinterpret_cast<HDC>(wp));
        // The kit's own classes fill the background with the resolved colour. Returning 1 tells
        // the system the erase is done.
        canvas.Fill({0, 0, ClientWidth(), ClientHeight()}, GetColor());
        return 1;
      }
      break;
    case WM_PAINT:
      if (OwnClass()) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd_, &ps);
        {
          Canvas canvas(ps.hdc);
          canvas.SetFont(GetFont());
          Paint(canvas);
        }
        EndPaint(hwnd_, &ps);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (LOWORD(lp) == HTCLIENT) {
        // A screen-wide cursor overrides everything. The control's own cursor applies only when
        // the window under the mouse is this one, not a child.
        if (ScreenCursor() != crDefault) {
          ::SetCursor(CursorHandle(ScreenCursor()));
          return TRUE;
        }
        if (reinterpret_cast<HWND>(wp) == hwnd_ && cursor_ != crDefault) {
          ::SetCursor(CursorHandle(cursor_));
          return TRUE;
        }
      }
      break;
    case WM_CONTEXTMENU:
      if (popupMenu_) {
        int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        // A menu opened from the keyboard reports -1,-1.
        if (x == -1 && y == -1) {  // from the keyboard: at the control's corner
          POINT p{0, 0};
          ClientToScreen(hwnd_, &p);
          x = p.x;
          y = p.y;
        }
        popupMenu_->Popup(x, y);
        return 0;
      }
      break;
    case WM_KEYDOWN: case WM_SYSKEYDOWN: case WM_KEYUP: case WM_SYSKEYUP: {
      WORD key = static_cast<WORD>(wp);
      const bool down = msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN;
      if (HandleKey(msg, key, lp)) {
        // Otherwise the WM_CHAR produced from a consumed key, such as an Enter taken by a default
        // button, would still reach the control.
        if (down) suppressChar_ = true;  // the character of a consumed key goes nowhere either
        return 0;
      }
      if (down) suppressChar_ = false;
      // A handler may have replaced the key, so the default procedure gets the new one.
      wp = key;
      break;
    }
    case WM_CHAR: case WM_SYSCHAR:
      if (suppressChar_) {
        suppressChar_ = false;
        return 0;
      }
      if (msg == WM_SYSCHAR)
        if (Form* form = ParentForm(); form && form->Mnemonic(static_cast<wchar_t>(wp))) return 0;
      break;
    case WM_CAPTURECHANGED:
      // lParam names the window that now has the capture. If another window took it mid-press, the
      // press ends at the current cursor position.
      if (pressed_ && reinterpret_cast<HWND>(lp) != hwnd_) {
        POINT p;
        GetCursorPos(&p);
        ScreenToClient(hwnd_, &p);
        EndPress(p.x, p.y, KeyboardShiftState());
      }
      break;
    default:
      // This range runs from mouse move to middle double click, so the wheel is not included. The
      // default procedure still runs afterwards, so system controls keep their own mouse
      // behaviour.
      if (msg >= WM_MOUSEFIRST && msg <= WM_MBUTTONDBLCLK) HandleMouse(msg, wp, lp);
      break;
  }
  // Every message not returned above, including the ones handled here, reaches the default
  // procedure.
  return DefaultProc(msg, wp, lp);
}

}  // namespace kit::forms
