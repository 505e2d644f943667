#include "vcl/form.h"

#include <cwctype>

#include "vcl/application.h"
#include "vcl/density.h"
#include "vcl/description.h"
#include "vcl/exception.h"
#include "vcl/label.h"
#include "vcl/timer.h"

namespace vcl {
namespace {

bool IsLocaleArea(std::wstring_view area) {
  if (area.empty()) return true;
  if (area.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (std::towlower(area[i]) != static_cast<std::wint_t>(L"intl"[i])) return false;
  }
  return true;
}

}  // namespace

TForm::TForm(TComponent* owner, const TFormDescription& description)
    : TComponent(owner),
      Font(&font_),
      description_(description),
      font_(description.PixelsPerInch),
      color_(description.Color),
      pixelsPerInch_(description.PixelsPerInch) {}

TForm::~TForm() {
  // First: a message sent while the windows go must not reach this form,
  // whose derived part is gone already.
  if (handle_) Backend().Forms().Detach(handle_);
  if (clearHeldBy_) clearHeldBy_(heldBy_);
  // Components go first: their windows are children of ours.
  controls_.clear();
  DestroyComponents();
  if (handle_) Backend().Forms().Destroy(handle_);
}

void TForm::AfterConstruction() {
  BuildFromDescription();
  if (description_.OnCreate) {
    App().Dispatch([this] { description_.OnCreate(*this, this); });
  }
}

void TForm::BuildFromDescription() {
  const TFormDescription& d = description_;
  loading_ = true;
  caption_ = d.Caption;
  const int designPixelsPerInch = d.PixelsPerInch;
  // The system paints a form's face only in one of its own colours; any
  // other would be accepted here and never shown.
  if (!(color_ & clSystemColor)) throw Exception(L"A form's colour must be a system colour");

  FormParams params{d.ClassName, caption_, d.Left, d.Top, d.Width, d.Height, color_};
  handle_ = Backend().Forms().Create(params, *this);
  // Without its window nothing could close the form or end the program,
  // and a timer would tick on its own: creation stops here, before any
  // timer is made and before OnCreate runs.
  if (!handle_) throw EOutOfResources(L"Cannot create the form's window");
  // The window's monitor decides its density, and the stored outer size
  // scales to it, as a change of density later scales it: one rule, so the
  // size at a density does not depend on how the window got there. The
  // frame inside is whatever the system draws there.
  pixelsPerInch_ = Backend().Forms().PixelsPerInch(handle_);
  Backend().Forms().SetIcons(handle_, pixelsPerInch_);
  ScaleFontToDensity();
  if (pixelsPerInch_ != designPixelsPerInch) {
    const TRect outer{d.Left, d.Top, ScaleToDensity(d.Width, pixelsPerInch_, designPixelsPerInch),
                      ScaleToDensity(d.Height, pixelsPerInch_, designPixelsPerInch)};
    Backend().Forms().SetBounds(handle_, outer);
  }
  client_ = Backend().Forms().ClientRect(handle_);
  placed_ = Backend().Forms().Bounds(handle_);
  // Changes scale from the stored size itself, not from what a density
  // rounded it to.
  reference_ = {d.Left, d.Top, d.Width, d.Height};
  referencePixelsPerInch_ = designPixelsPerInch;

  for (const TLabelDescription& label : d.Labels) {
    // Made where alClient places it.
    auto* component = new TLabel(this, label, designPixelsPerInch, client_);
    controls_.push_back(component);
    if (label.Field) label.Field(*this, component);
  }

  // Each timer is its owner's to free (TComponent's constructor keeps it, out
  // of the analyser's sight): the leak it reports at this loop's head is none.
  // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
  for (const TTimerDescription& timer : d.Timers) {
    auto* component = new TTimer(this, timer);
    if (timer.Field) timer.Field(*this, component);
  }
  AlignControls();
  loading_ = false;
}

void TForm::SetCaption(const String& caption) {
  caption_ = caption;
  if (handle_) Backend().Forms().SetTitle(handle_, caption_);
}

void TForm::AlignControls() {
  for (TLabel* label : controls_) {
    if (label->Align() == alClient) label->SetBounds({0, 0, client_.Width, client_.Height});
  }
}

void TForm::Resize() {
  onResizeRan_ = true;
  if (description_.OnResize) description_.OnResize(*this, this);
}

void TForm::Show(ShowCommand command) {
  // The first sizing happens before the first paint, so the window never
  // shows a font that the resize rule has not chosen. Shown maximised, the
  // size report comes before the first paint and sizes it again.
  if (!onResizeRan_) App().Dispatch([this] { Resize(); });
  Backend().Forms().Show(handle_, command);
}

void TForm::ClientSizeChanged(int clientWidth, int clientHeight) {
  const TRect client{0, 0, clientWidth, clientHeight};
  // The size the form has is news until OnResize first runs: that report is
  // the first sizing the handler hears of.
  if (client == client_ && onResizeRan_) return;
  client_ = client;
  if (loading_ || rescaling_) return;
  App().Dispatch([this] {
    AlignControls();
    Resize();
  });
}

void TForm::CloseRequested() {
  if (App().InForeignCall()) userClosedInCall_ = true;
  Close();
}

// Inside a foreign call the close (which may call the library again, to
// release what it opened) cannot run before Windows would end the process:
// the call is below this handler on the stack, and the library may not be
// entered again while it runs. So the end is held back,
// with a reason for Windows to show, and the close runs as soon as the call
// has returned; the program then ends by itself, unless Windows says
// meanwhile that the session goes on (SessionEndCancelled). Outside a call
// it may end:
// WM_ENDSESSION runs the close.
bool TForm::SessionEndAsked() {
  if (!App().InForeignCall()) return true;
  App().Dispatch([this] {
    Backend().Forms().HoldSessionEnd(handle_, description_.SessionEndReason);
    sessionEndHeld_ = true;
    Close();
  });
  return false;
}

// Windows says the session goes on (another program refused, or the user
// cancelled the end this program held back): the hold is taken back, and
// the close it asked for is dropped, unless the user asked for one too.
void TForm::SessionEndCancelled() {
  if (!sessionEndHeld_) return;
  sessionEndHeld_ = false;
  Backend().Forms().ReleaseSessionEnd(handle_);
  if (!userClosedInCall_) App().DropFormToCloseLater(*this);
}

// Windows ends the process as soon as this returns, so the close sequence
// runs now, in full (OnClose and all it does, well inside the time Windows
// gives), unless it has run or is running already. Inside a foreign call
// (Windows ends the session though it was held back, as when the user
// chooses to) nothing can; the program tells its users so.
void TForm::SessionEnding() {
  Close();
}

void TForm::Close() {
  if (onCloseRunning_ || App().Terminated()) return;
  if (App().InForeignCall()) {
    App().SetFormToCloseLater(*this);
    return;
  }
  onCloseRunning_ = true;
  TCloseAction action = caFree;
  if (description_.OnClose) {
    App().Dispatch([this, &action] { description_.OnClose(*this, this, action); });
  }
  if (App().MainForm == this) App().Terminate();
  onCloseRunning_ = false;
}

// A new decimal separator shows at once, on what the labels show now: the
// next reading may be long in coming, or never come.
void TForm::SystemSettingChanged(std::wstring_view area) {
  if (!IsLocaleArea(area)) return;
  App().Dispatch([this] {
    App().RereadFormatSettings();
    for (TLabel* label : controls_) label->FollowDecimalSeparator();
  });
}

void TForm::PixelsPerInchChanged(int pixelsPerInch, const TRect& suggested) {
  if (pixelsPerInch <= 0 || pixelsPerInch == pixelsPerInch_ || loading_) return;
  App().Dispatch([=, this] { ChangePixelsPerInch(pixelsPerInch, suggested); });
}

// The window's size is scaled from the reference the layer keeps, never from
// its present size, so that going there and back gives the same pixels. The
// labels' fonts change only how points become pixels: OnResize, which runs
// once at the new density, sets their size, and the label repaints once.
// Maximised or minimised, the window stays as it stands, and what scales is
// the size a restore gives it: as if it had been restored for the change.
void TForm::ChangePixelsPerInch(int pixelsPerInch, const TRect& suggested) {
  FormWindows& forms = Backend().Forms();
  const FormPlacement placement = forms.Placement(handle_);
  const bool normal = placement.State == WindowState::Normal;
  KeepUserSize(normal ? forms.Bounds(handle_) : placement.Restored);
  const TRect size = SizeAt(pixelsPerInch);
  pixelsPerInch_ = pixelsPerInch;
  forms.SetIcons(handle_, pixelsPerInch_);
  ScaleFontToDensity();
  for (TLabel* label : controls_) label->Font->SetPixelsPerInch(pixelsPerInch);
  // Where the system suggests, or, for a restore, where the window was; the
  // size from the reference, which the suggestion matches but for rounding
  // that would add up over changes.
  const TRect& at = normal ? suggested : placement.Restored;
  placed_ = {at.Left, at.Top, size.Width, size.Height};
  rescaling_ = true;  // a size report sets client_
  if (normal) {
    forms.SetBounds(handle_, placed_);
  } else {
    forms.SetRestoredBounds(handle_, placed_);
    // Maximised, it fills its monitor as the system suggests at the density.
    if (placement.State == WindowState::Maximized) forms.SetBounds(handle_, suggested);
  }
  rescaling_ = false;
  AlignControls();
  Resize();
}

// The one sizing rule for a change of density, which the system also asks
// for before it suggests a rectangle: the reference scaled to the density.
TRect TForm::OuterSizeAt(int pixelsPerInch, const TRect& pending) {
  if (pixelsPerInch <= 0 || loading_) return {0, 0, pending.Width, pending.Height};
  KeepUserSize(pending);
  return SizeAt(pixelsPerInch);
}

TRect TForm::SizeAt(int pixelsPerInch) const {
  return {0, 0, ScaleToDensity(reference_.Width, pixelsPerInch, referencePixelsPerInch_),
          ScaleToDensity(reference_.Height, pixelsPerInch, referencePixelsPerInch_)};
}

// A size the user gave the window since the last change placed it becomes
// the reference, at this density. Asked before a change and then changed,
// the window keeps it once: the question and the change agree.
void TForm::KeepUserSize(const TRect& outer) {
  if (outer.Width == placed_.Width && outer.Height == placed_.Height) return;
  reference_ = outer;
  referencePixelsPerInch_ = pixelsPerInch_;
  placed_.Width = outer.Width;
  placed_.Height = outer.Height;
}

// The stored font, scaled from its density to the window's: at creation, and
// at each change, since nothing sets the form's font after creation.
void TForm::ScaleFontToDensity() {
  font_.SetPixelsPerInch(pixelsPerInch_);
  font_.AssignScaled(description_.Font, description_.PixelsPerInch);
}

void TForm::ColorsChanged() {
  // The colours are read when painting: painting again is all it takes. The
  // system repaints the frame and the form's face itself.
  App().Dispatch([this] {
    for (TLabel* label : controls_) label->Invalidate();
  });
}

}  // namespace vcl
