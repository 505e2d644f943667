// The window's stored layout, its density scaling, and the font-follows-height rule.

#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

struct RuleCase {
  const char* name;
  int ppi;
  int clientHeight;
  int height;  // the font's height: negative, the character height; 0: nothing to paint
};

class FontRule : public AppTest, public ::testing::WithParamInterface<RuleCase> {};

// Half the label's height in points, the height counted in 96-ppi pixels:
// the characters keep their share of the label at every density (about two
// thirds of the design's 75 px, within a point's rounding).
TEST_P(FontRule, HalfTheLabelHeightInDesignPixelsAsPoints) {
  const RuleCase& c = GetParam();
  sim.settings.MonitorPixelsPerInch = c.ppi;
  Start();
  sim.At(10, [&] {
    sim.UserResize(157, c.clientHeight + 7);  // from some other height
    const std::size_t paints = sim.Paints().size();
    sim.UserResize(157, c.clientHeight);
    EXPECT_EQ(sim.Bounds(Form1->Label1->Handle()), (vcl::TRect{0, 0, 157, c.clientHeight}));
    EXPECT_EQ(Form1->Label1->Font->Spec().Height, c.height);  // the rule ran, painted or not
    if (c.clientHeight == 0) {
      EXPECT_EQ(sim.Paints().size(), paints);  // an empty window has nothing to paint
      return;
    }
    // Repainted, whole, before the handler returned, in the rule's font.
    ASSERT_GT(sim.Paints().size(), paints);
    EXPECT_EQ(LastLabelPaint().Time, sim.Now());
    EXPECT_EQ(Shown(), L"Label1");
    EXPECT_EQ(LastLabelPaint().Font.Height, c.height);  // and painted in it
  });
  RunAndCloseAt(20);
}

// The design's heights, 75 (37 pt), 76 (38 pt) and 150 (75 pt), at each
// density, and the smallest, which give 0 pt; a row a line.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Heights, FontRule, ::testing::Values(
    RuleCase{"Design",        96,  75,  -49},
    RuleCase{"OneTaller",     96,  76,  -51},
    RuleCase{"Double",        96, 150, -100},
    RuleCase{"Zero",          96,   0,    0},
    RuleCase{"One",           96,   1,    0},
    RuleCase{"Design120",    120,  94,  -62},
    RuleCase{"OneTaller120", 120,  95,  -63},
    RuleCase{"Double120",    120, 188, -125},
    RuleCase{"One120",       120,   1,    0},
    RuleCase{"Design144",    144, 113,  -74},
    RuleCase{"OneTaller144", 144, 114,  -76},
    RuleCase{"Double144",    144, 225, -150},
    RuleCase{"Two144",       144,   2,    0},
    RuleCase{"Design168",    168, 131,  -86},
    RuleCase{"OneTaller168", 168, 133,  -89},
    RuleCase{"Double168",    168, 263, -175},
    RuleCase{"Design192",    192, 150,  -99},
    RuleCase{"OneTaller192", 192, 152, -101},
    RuleCase{"Double192",    192, 300, -200},
    RuleCase{"Design288",    288, 225, -148},
    RuleCase{"OneTaller288", 288, 228, -152},
    RuleCase{"Double288",    288, 450, -300},
    RuleCase{"One288",       288,   1,    0}),
    CaseName);
// clang-format on

TEST_F(AppTest, WidthPlaysNoPart) {
  Start();
  sim.At(10, [this] {
    for (int width : {400, 157, 20}) {
      sim.UserResize(width, 75);
      EXPECT_EQ(Shown(), L"Label1") << width;
      EXPECT_EQ(LastLabelPaint().Font.Height, -49) << width;
      EXPECT_TRUE(LastLabelPaint().Flags & vcl::Canvas::CentreHorizontally);
    }
  });
  RunAndCloseAt(20);
}

TEST_F(AppTest, StoredLayoutAtDesignDensity) {
  Start();
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), (vcl::TRect{192, 107, 165, 102}));
  EXPECT_EQ(sim.Bounds(Form1->Label1->Handle()), (vcl::TRect{0, 0, 157, 75}));
  EXPECT_TRUE(sim.Paints().empty());
  RunAndCloseAt(20);

  // One paint, once the window shows, already at the rule's size for the
  // shown client height, never the stored 14 pt.
  ASSERT_EQ(sim.Paints().size(), 1u);
  const vcl::sim::PaintRecord& first = sim.Paints().front();
  EXPECT_EQ(first.Text, L"Label1");
  EXPECT_EQ(first.Font.Name, L"MS Sans Serif");
  EXPECT_EQ(first.Font.Height, -49);
  EXPECT_EQ(first.Font.Color, vcl::clWindowText);
  EXPECT_EQ(first.Background, vcl::clBtnFace);
  EXPECT_EQ(first.Area, (vcl::TRect{0, 0, 157, 75}));
  EXPECT_EQ(first.Clip, first.Area);
  EXPECT_EQ(first.Flags, vcl::Canvas::CentreHorizontally);
}

TEST_F(AppTest, OtherDensityScalesTheOuterSizeAndFontsButNotThePositionInTheSimsFixedFrame) {
  sim.settings.MonitorPixelsPerInch = 144;
  Start();
  const int frameW = vcl::sim::Simulation::kFrameWidth;
  const int frameH = vcl::sim::Simulation::kFrameHeight;
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), (vcl::TRect{192, 107, 248, 153}));  // 165 x 102 scaled
  RunAndCloseAt(20);
  ASSERT_FALSE(sim.Paints().empty());
  // What the frame leaves: 240 x 126 inside the simulation's.
  EXPECT_EQ(sim.Paints().front().Area, (vcl::TRect{0, 0, 248 - frameW, 153 - frameH}));
  EXPECT_EQ(sim.Paints().front().Clip, sim.Paints().front().Area);
  EXPECT_EQ(sim.Paints().front().Font.Height, -84);  // 126 px is 84 at 96 ppi: 42 pt at 144 ppi
}

}  // namespace
