// The count-down question.
#include "app/workspace/CountDown.h"

#include "app/ResourceStrings.h"

using namespace kit::forms;

T_dlgCountDown::T_dlgCountDown(Component* owner) : Form(owner) {
  SetName("_dlgCountDown");
  SetBorderStyle(bsDialog);
  SetCaption("Confirm");
  SetPosition(poScreenCenter);
  SetClientWidth(322);
  SetClientHeight(103);
  lblcaption.SetAutoSize(false);
  lblcaption.SetWordWrap(true);
  lblcaption.SetBounds(12, 10, 298, 48);
  btn1.SetCaption("&Yes");
  btn1.SetBounds(76, 66, 80, 25);
  btn1.SetDefault(true);
  btn1.SetModalResult(mrYes);
  btn2.SetCaption("No");
  btn2.SetBounds(166, 66, 80, 25);
  btn2.SetCancel(true);
  btn2.SetModalResult(mrCancel);
  spnCount.Hide();
  Timer1.SetEnabled(false);
  Timer1.OnTimer = [this] { Timer1Timer(); };
}

// Called once by Execute before showing and then once per timer tick. At 0 or below, the dialog
// takes button 1's modal result. Otherwise the seconds left go into the heading when it has a
// hint, or else into button 1's caption, as "Yes = 29" with Delay 30.
void T_dlgCountDown::Timer1Timer() {
  const int left = spnCount.Value() - 1;
  spnCount.SetValue(left);
  if (left <= 0) {
    SetModalResult(btn1.ModalResult());
    return;
  }
  if (!lblcaption.Hint().empty())
    lblcaption.SetCaption(kestrune::SubstituteParam(lblcaption.Hint(), std::to_string(left)));
  else
    btn1.SetCaption(btn1.Hint() + " = " + std::to_string(left));
}

TdlgCountDown::TdlgCountDown(Component* owner) : Component(owner) {}

int TdlgCountDown::Execute(const std::string& heading, const std::string& caption) {
  Heading = heading;
  Caption = caption;
  // Lives on the stack until ShowModal returns, so the OnShow lambda's reference to it stays
  // valid.
  T_dlgCountDown form(nullptr);
  form.SetCaption(Caption);
  form.lblcaption.SetCaption(Heading);
  // Without the seconds in the button the heading keeps them, through its "%s".
  if (!SecondsInButton) form.lblcaption.SetHint(Heading);
  form.btn1.SetCaption(Button1Caption);
  form.btn1.SetModalResult(Button1ModalResult);
  // The hint keeps the bare caption so that each tick rebuilds "caption = n" instead of appending
  // to the last one.
  form.btn1.SetHint(Button1Caption);
  form.btn2.SetCaption(Button2Caption);
  form.btn2.SetModalResult(Button2ModalResult);
  form.spnCount.SetValue(Delay);
  form.Timer1.SetEnabled(CountDown);
  // Shows Delay − 1 from the start, even with the timer off; with a Delay of 1 or less, this first
  // call already sets button 1's answer.
  form.Timer1Timer();
  if (OnFormShow) form.OnShow = [this, &form] { OnFormShow(form); };
  return form.ShowModal();
}
