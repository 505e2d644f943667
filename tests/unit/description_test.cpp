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
  std::vector<TCloseAction> answers;  // what OnClose answers, in turn
  int closes = 0;

  void FormClose(vcl::TObject*, TCloseAction& action) {
    ++closes;
    if (!answers.empty()) {
      action = answers.front();
      answers.erase(answers.begin());
    }
  }
  void TimerTimer(vcl::TObject*) { ticks.push_back(clock->Now()); }
};

const vcl::FontSpec kFormFont{L"Form Font", -11, vcl::clWindowText, vcl::DefaultCharset, {}};

vcl::TFormDescription Described(std::span<const vcl::TLabelDescription> labels = {},
                                std::span<const vcl::TTimerDescription> timers = {}) {
  vcl::TFormDescription d;
  d.ClassName = L"TTestForm";
  d.Left = 10;
  d.Top = 20;
  d.Width = 165;
  d.Height = 102;
  d.ClientWidth = 157;
  d.ClientHeight = 75;
  d.Caption = L"Stored title";
  d.Font = {L"Form Font", -11, vcl::clWindowText, vcl::DefaultCharset, {}};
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
  unsigned flags;
  vcl::TRect bounds;  // the label's window, as stored at 96 ppi or scaled
};

class LabelSetting : public DescriptionTest, public ::testing::WithParamInterface<LabelRow> {};

TEST_P(LabelSetting, PaintsAsStored) {
  const LabelRow& row = GetParam();
  vcl::TFormDescription description = Described({&row.label, 1});
  description.Color = row.formColor;
  sim.MonitorPixelsPerInch = row.ppi;
  Create(description);
  RunAndCloseAt(20);
  EXPECT_EQ(sim.Bounds(form->Label->Handle()), row.bounds);
  EXPECT_EQ(ShownOn(sim, form->Label->Handle()), L"Text");
  const vcl::sim::PaintRecord* paint = sim.LastPaint(form->Label->Handle());
  ASSERT_NE(paint, nullptr);
  EXPECT_EQ(paint->Font, row.font);
  EXPECT_EQ(paint->Background, row.formColor);
  EXPECT_EQ(paint->Flags, row.flags);
}

constexpr vcl::TFontDescription kOwnFont{L"Own Font", -20, 0x000000FF, 0, {true, true, true, true}};
const vcl::FontSpec kOwnFontSpec{L"Own Font", -20, 0x000000FF, 0, {true, true, true, true}};
constexpr vcl::TColor kTeal = 0x00808000;
constexpr vcl::TRect kStoredBounds{0, 0, 100, 20};
constexpr vcl::TRect kBoundsAt144{0, 0, 150, 30};

vcl::FontSpec WithHeight(vcl::FontSpec font, int height) {
  font.Height = height;
  return font;
}

// A label with the text "Text" and its own font stored, used or not.
vcl::TLabelDescription TextLabel(vcl::TAlignment alignment, bool parentFont) {
  vcl::TLabelDescription d;
  d.Field = vcl::Field<&TestForm::Label>;
  d.Bounds = kStoredBounds;
  d.Alignment = alignment;
  d.Caption = L"Text";
  d.ParentFont = parentFont;
  d.Font = kOwnFont;
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LabelSetting,
    ::testing::Values(LabelRow{"ParentFontTakesTheFormsFont", TextLabel(vcl::taLeftJustify, true),
                               vcl::clBtnFace, 96, kFormFont, 0, kStoredBounds},
                      LabelRow{"OwnFontWithColourCharsetAndStyle",
                               TextLabel(vcl::taLeftJustify, false), vcl::clBtnFace, 96,
                               kOwnFontSpec, 0, kStoredBounds},
                      LabelRow{"CenterCentresHorizontally", TextLabel(vcl::taCenter, true),
                               vcl::clBtnFace, 96, kFormFont, vcl::Canvas::CentreHorizontally,
                               kStoredBounds},
                      LabelRow{"BackgroundIsTheFormsColour", TextLabel(vcl::taLeftJustify, true),
                               kTeal, 96, kFormFont, 0, kStoredBounds},
                      // At another density the form's font and the label's own are scaled
                      // as stored, and so are the label's bounds.
                      LabelRow{"ParentFontAt144", TextLabel(vcl::taLeftJustify, true),
                               vcl::clBtnFace, 144, WithHeight(kFormFont, -17), 0, kBoundsAt144},
                      LabelRow{"OwnFontAt144", TextLabel(vcl::taLeftJustify, false), vcl::clBtnFace,
                               144, WithHeight(kOwnFontSpec, -30), 0, kBoundsAt144}),
    CaseName);

struct AlignRow {
  const char* name;
  vcl::TAlign align;
  vcl::TRect afterResize;
};

class LabelAlign : public DescriptionTest, public ::testing::WithParamInterface<AlignRow> {};

TEST_P(LabelAlign, PlacesTheLabel) {
  vcl::TLabelDescription label;
  label.Field = vcl::Field<&TestForm::Label>;
  label.Align = GetParam().align;
  label.Bounds = {5, 6, 40, 30};
  Create(Described({&label, 1}));
  EXPECT_EQ(sim.Bounds(form->Label->Handle()), GetParam().align == vcl::alClient
                                                   ? (vcl::TRect{0, 0, 157, 75})
                                                   : (vcl::TRect{5, 6, 40, 30}));
  sim.At(10, [this] { sim.UserResize(300, 200); });
  RunAndCloseAt(20);
  EXPECT_EQ(sim.Bounds(form->Label->Handle()), GetParam().afterResize);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, LabelAlign,
    ::testing::Values(AlignRow{"NoneKeepsTheStoredBounds", vcl::alNone, {5, 6, 40, 30}},
                      AlignRow{"ClientFillsTheClientArea", vcl::alClient, {0, 0, 300, 200}}),
    CaseName);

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

TEST_F(DescriptionTest, CloseActionNoneKeepsTheFormOpenAndHideEndsTheApplication) {
  Create(Described());
  form->answers = {vcl::caNone, vcl::caHide};
  sim.At(100, [this] { sim.UserClose(); });
  sim.At(200, [this] {
    EXPECT_EQ(form->closes, 1);
    EXPECT_FALSE(sim.Quitted());
    EXPECT_TRUE(sim.Visible(sim.MainWindow()));
  });
  RunAndCloseAt(300);
  EXPECT_EQ(form->closes, 2);
  EXPECT_TRUE(sim.Quitted());
  EXPECT_EQ(sim.Now(), 300);
}

}  // namespace
