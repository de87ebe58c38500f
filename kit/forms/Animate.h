// A silent animation (an AVI clip from a file) played by the system's animation control.
#pragma once

#include "kit/forms/Control.h"

#include <string>

namespace kit::forms {

class Animate : public Control {
 public:
  explicit Animate(Component* owner, Control* parent = nullptr);
  // False when the file cannot be opened as an animation; the control then stays empty.
  bool Open(const std::string& fileName);
  // Plays frames from..to (to -1: the last) repeat times (-1: for ever).
  void Play(int from = 0, int to = -1, int repeat = -1);
  void Stop();

 protected:
  const char* TextPropertyName() const override { return nullptr; }
};

}  // namespace kit::forms
