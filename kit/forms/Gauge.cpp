// Progress gauges.
#include "kit/forms/Gauge.h"

#include <algorithm>
#include <string>

namespace kit::forms {

Gauge::Gauge(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.bounds = {0, 0, 100, 18};
  CreateWnd(p);
}

// Clamps before comparing, so with the range 0..100 a call with 150 stores 100, and a value equal
// to the stored one skips the repaint.
void Gauge::SetProgress(int progress) {
  progress = std::clamp(progress, min_, max_);
  if (progress == progress_) return;
  progress_ = progress;
  Invalidate();
}

void Gauge::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  // A reversed range collapses to its minimum: SetRange(10, 5) gives 10..10. The progress is then
  // clamped into the new range.
  max_ = std::max(minValue, maxValue);
  progress_ = std::clamp(progress_, min_, max_);
  Invalidate();
}

int Gauge::PercentDone() const {
  // An empty range has no width to divide by, so it counts as 0 percent.
  if (max_ == min_) return 0;
  // The 64-bit product keeps large ranges from overflowing: with 0..50,000,000 and progress
  // 30,000,000 it gives 60. Integer division truncates, so 2 of 0..3 gives 66.
  return static_cast<int>(100LL * (progress_ - min_) / (max_ - min_));
}

void Gauge::SetShowText(bool on) {
  showText_ = on;
  Invalidate();
}
void Gauge::SetBorder(bool on) {
  border_ = on;
  Invalidate();
}
void Gauge::SetForeColor(forms::Color c) {
  fore_ = c;
  Invalidate();
}

void Gauge::Paint(Canvas& canvas) {
  Bounds r{0, 0, ClientWidth(), ClientHeight()};
  if (border_) {
    canvas.Frame(r, clBtnShadow);
    // Draws inside the one-pixel frame; the max keeps a control narrower than 2 pixels from
    // getting a negative width.
    r = {1, 1, std::max(0, r.width - 2), std::max(0, r.height - 2)};
  }
  // The bar width is the percentage of the inner width: 98 pixels at 66 percent gives 6468 / 100 =
  // 64 pixels.
  const int filled = static_cast<int>(static_cast<long long>(r.width) * PercentDone() / 100);
  const Bounds bar{r.left, r.top, filled, r.height};
  canvas.Fill(bar, fore_);
  if (!showText_) return;
  // The percentage reads in the bar's text colour over the bar and in the font colour beside it.
  const std::string text = std::to_string(PercentDone()) + "%";
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  forms::Font f = GetFont();
  canvas.SetFont(f);
  // The first pass clips the bar away, so only the text beside the bar is drawn in the font
  // colour. RestoreDC then drops that clip before the second pass.
  const int saved = SaveDC(canvas.Handle());
  ExcludeClipRect(canvas.Handle(), bar.left, bar.top, bar.right(), bar.bottom());
  canvas.WriteText(r, text, format);
  RestoreDC(canvas.Handle(), saved);
  f.color = clHighlightText;
  canvas.SetFont(f);
  // The second pass draws the same centred text clipped to the bar only, so the two halves line up
  // at the bar's edge.
  IntersectClipRect(canvas.Handle(), bar.left, bar.top, bar.right(), bar.bottom());
  canvas.WriteText(r, text, format);
}

}  // namespace kit::forms
