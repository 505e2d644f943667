// Each setting of a stored description does what its name says, shown on a
// form of the test's own with values the Reading window does not use.
#include <span>

#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

using vcl::TCloseAction;

class TestForm : public vcl::TForm {
 public:
  static inline const vcl::TFormDescription* next = nullptr;
  explicit TestForm(vcl::TComponent* owner) : TForm(owner, *next) {}

  vcl::TLabel* Label = nullptr;
  const vcl::sim::Simulation* clock = nullptr;
  std::vector<long long> ticks;
  int closes = 0;

  void FormClose(vcl::TObject*, TCloseAction&) { ++closes; }
  // Counted apart from the form: a resize that reached a freed form shows.
  static inline int resizes = 0;
  void FormResize(vcl::TObject*) { ++resizes; }
  void TimerTimer(vcl::TObject*) { ticks.push_back(clock->Now()); }
};

vcl::TFormDescription Described(std::span<const vcl::TLabelDescription> labels = {},
                                std::span<const vcl::TTimerDescription> timers = {}) {
  vcl::TFormDescription d;
  d.ClassName = L"TTestForm";
  d.Left = 10;
  d.Top = 20;
  d.Width = 165;
  d.Height = 102;
  d.Caption = L"Stored title";
  d.Font = {L"Form Font", -11, vcl::clWindowText, vcl::DefaultCharset};
  d.OnClose = vcl::CloseEvent<&TestForm::FormClose>;
  d.Labels = labels;
  d.Timers = timers;
  return d;
}

class DescriptionTest : public AppTest {
 protected:
  void Create(const vcl::TFormDescription& description) {
    stored = description;
    app = std::make_unique<vcl::TApplication>(sim.Backend());
    vcl::Application->Initialize();
    TestForm::next = &stored;
    vcl::Application->CreateForm(form);
    form->clock = &sim;
  }

  vcl::TFormDescription stored;
  TestForm* form = nullptr;
};

TEST_F(DescriptionTest, TheFormOpensWithItsStoredTitlePositionAndSize) {
  Create(Described());
  EXPECT_EQ(sim.Caption(sim.MainWindow()), L"Stored title");
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), (vcl::TRect{10, 20, 165, 102}));
}

struct LabelRow {
  const char* name;
  vcl::TLabelDescription label;
  vcl::TColor formColor;
  int ppi;             // of the monitor the form opens on
  vcl::FontSpec font;  // the font it paints with
  vcl::TRect bounds;   // the label's window
};

class LabelSetting : public DescriptionTest, public ::testing::WithParamInterface<LabelRow> {};

TEST_P(LabelSetting, PaintsAsStored) {
  const LabelRow& row = GetParam();
  vcl::TFormDescription description = Described({&row.label, 1});
  description.Color = row.formColor;
  sim.settings.MonitorPixelsPerInch = row.ppi;
  Create(description);
  RunAndCloseAt(20);
  EXPECT_EQ(sim.Bounds(form->Label->Handle()), row.bounds);
  EXPECT_EQ(ShownOn(sim, form->Label->Handle()), L"Text");
  const vcl::sim::PaintRecord* paint = sim.LastPaint(form->Label->Handle());
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->Font, row.font);
  EXPECT_EQ(paint->Background, row.formColor);
  EXPECT_EQ(paint->Flags, vcl::Canvas::CentreHorizontally);
}

constexpr vcl::FontSpec kOwnFont{L"Own Font", -20, 0x000000FF, 0};
// It fills the client area that the stored outer size leaves inside the
// simulation's frame (8 x 27 px), or that size scaled to 144 ppi leaves.
constexpr vcl::TRect kClientAt96{0, 0, 157, 75};
constexpr vcl::TRect kClientAt144{0, 0, 240, 126};

vcl::FontSpec WithHeight(vcl::FontSpec font, int height) {
  font.Height = height;
  return font;
}

// A label with the text "Text" in a font of its own.
vcl::TLabelDescription TextLabel() {
  vcl::TLabelDescription d;
  d.Field = vcl::Field<&TestForm::Label>;
  d.Caption = L"Text";
  d.Font = kOwnFont;
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LabelSetting,
    ::testing::Values(LabelRow{"OwnFontWithColourAndCharset", TextLabel(), vcl::clBtnFace, 96,
                               kOwnFont, kClientAt96},
                      LabelRow{"BackgroundIsTheFormsColour", TextLabel(), vcl::clWindowText, 96,
                               kOwnFont, kClientAt96},
                      // At another density the label's font is scaled as stored.
                      LabelRow{"OwnFontAt144", TextLabel(), vcl::clBtnFace, 144,
                               WithHeight(kOwnFont, -30), kClientAt144}),
    CaseName);

TEST_F(DescriptionTest, AFormColourThatIsNoSystemColourIsRefused) {
  vcl::TFormDescription description = Described();
  description.Color = 0x00808000;  // teal, as an RGB value
  try {
    Create(description);
    ADD_FAILURE() << "the colour was accepted";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(e.Message(), L"A form's colour must be a system colour");
  }
  EXPECT_EQ(sim.MainWindow(), 0u);  // refused before any window was made
}

TEST_F(DescriptionTest, TheLabelFillsTheClientAreaAndFollowsIt) {
  vcl::TLabelDescription label;
  label.Field = vcl::Field<&TestForm::Label>;
  Create(Described({&label, 1}));
  EXPECT_EQ(sim.Bounds(form->Label->Handle()), (vcl::TRect{0, 0, 157, 75}));
  sim.At(10, [this] { sim.UserResize(300, 200); });
  RunAndCloseAt(20);
  EXPECT_EQ(sim.Bounds(form->Label->Handle()), (vcl::TRect{0, 0, 300, 200}));
}

struct TimerRow {
  const char* name;
  bool enabled;
  unsigned interval;
  bool handler;
  std::vector<long long> ticks;  // within the first second
};

class TimerSetting : public DescriptionTest, public ::testing::WithParamInterface<TimerRow> {};

TEST_P(TimerSetting, TicksAsStored) {
  const TimerRow& row = GetParam();
  vcl::TTimerDescription timer;
  timer.Enabled = row.enabled;
  timer.Interval = row.interval;
  if (row.handler) timer.OnTimer = vcl::Event<&TestForm::TimerTimer>;
  Create(Described({}, {&timer, 1}));
  const vcl::sim::TimerState started{true, row.interval};
  EXPECT_EQ(sim.Timers(), std::vector{row.ticks.empty() ? vcl::sim::TimerState{} : started});
  RunAndCloseAt(1010);
  EXPECT_EQ(form->ticks, row.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TimerSetting,
    ::testing::Values(TimerRow{"EnabledTicksEveryInterval", true, 250, true, {250, 500, 750, 1000}},
                      TimerRow{"DisabledNeverTicks", false, 250, true, {}},
                      TimerRow{"ZeroIntervalNeverTicks", true, 0, true, {}},
                      TimerRow{"NoHandlerIsNotStarted", true, 250, false, {}}),
    CaseName);

TEST_F(DescriptionTest, OnCloseRunsOnceAndTheMainFormsCloseEndsTheApplication) {
  Create(Described());
  RunAndCloseAt(100);
  EXPECT_EQ(form->closes, 1);
  EXPECT_TRUE(sim.Quitted());
  EXPECT_EQ(sim.Now(), 100);
}

// A timer whose start fails in its constructor takes its system timer with
// it: none is left with a pointer to the timer that was never made.
TEST_F(DescriptionTest, ATimerWhoseStartFailsLeavesNoSystemTimer) {
  vcl::TTimerDescription timer;
  timer.OnTimer = vcl::Event<&TestForm::TimerTimer>;
  sim.settings.TimersFail = true;
  EXPECT_THROW(Create(Described({}, {&timer, 1})), vcl::EOutOfResources);
  EXPECT_EQ(sim.Timers(), std::vector<vcl::sim::TimerState>{});
}

// What the system sends while the form's windows go (a resize, a new
// separator, a close) reaches no form: its derived part is gone by then.
TEST_F(DescriptionTest, AMessageDuringTheDestructionReachesNoForm) {
  const vcl::TLabelDescription label;
  vcl::TFormDescription d = Described({&label, 1});
  d.OnResize = vcl::Event<&TestForm::FormResize>;
  Create(d);
  sim.WhileDestroying([this] {
    sim.UserResize(300, 200);
    sim.ChangeDecimalSeparator(L",");
    sim.ChangePixelsPerInch(144);
    sim.UserClose();
  });
  sim.At(100, [] { TestForm::resizes = 0; });
  RunAndCloseAt(100);  // the run frees the form as it ends
  app.reset();
  EXPECT_EQ(TestForm::resizes, 0);
  EXPECT_EQ(sim.MainWindow(), 0u);
}

}  // namespace
