// TdlgCountDown: a question with two buttons that answers itself with its first button when the count of
// seconds runs out; T_dlgCountDown is the form it shows.
#pragma once

#include "kit/forms/Buttons.h"
#include "kit/forms/Edits.h"
#include "kit/forms/Form.h"
#include "kit/forms/Label.h"
#include "kit/forms/Timer.h"

#include <functional>
#include <string>

class T_dlgCountDown : public kit::forms::Form {
 public:
  explicit T_dlgCountDown(kit::forms::Component* owner);
  // One second passed: count down, show the seconds left, and answer with button 1 at 0.
  void Timer1Timer();

  kit::forms::Label lblcaption{this};
  kit::forms::Button btn1{this};
  kit::forms::Button btn2{this};
  kit::forms::SpinEdit spnCount{this};
  kit::forms::Timer Timer1{this};
};

class TdlgCountDown : public kit::forms::Component {
 public:
  explicit TdlgCountDown(kit::forms::Component* owner);

  // Shows the form modally with the heading and caption; the modal result of the button chosen, or of
  // button 1 when the time ran out.
  int Execute(const std::string& heading, const std::string& caption);

  std::string Heading;
  std::string Caption = "Confirm";
  std::string Button1Caption = "Yes";
  int Button1ModalResult = kit::forms::mrYes;
  std::string Button2Caption = "No";
  int Button2ModalResult = kit::forms::mrNo;
  int Delay = 30;  // seconds
  bool CountDown = true;
  bool SecondsInButton = true;

  // Runs when the form has been shown (tests drive it from here).
  std::function<void(T_dlgCountDown& form)> OnFormShow;
};
