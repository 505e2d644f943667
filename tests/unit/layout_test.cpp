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

TEST_P(FontRule, HalfTheLabelHeightInPoints) {
  const RuleCase& c = GetParam();
  sim.MonitorPixelsPerInch = c.ppi;
  Start();
  sim.At(10, [&] {
    sim.UserResize(157, 300);  // from some other height
    const std::size_t paints = sim.Paints().size();
    sim.UserResize(157, c.clientHeight);
    EXPECT_EQ(sim.Bounds(Form1->Label1->Handle()), (vcl::TRect{0, 0, 157, c.clientHeight}));
    if (c.clientHeight == 0) {
      EXPECT_EQ(sim.Paints().size(), paints);  // an empty window has nothing to paint
      return;
    }
    // Repainted, whole, before the handler returned, in the rule's font.
    ASSERT_GT(sim.Paints().size(), paints);
    EXPECT_EQ(LastLabelPaint().Time, sim.Now());
    EXPECT_EQ(Shown(), L"Label1");
    EXPECT_EQ(LastLabelPaint().Font.Height, c.height);
  });
  RunAndCloseAt(20);
}

INSTANTIATE_TEST_SUITE_P(Heights, FontRule,
                         ::testing::Values(RuleCase{"Design", 96, 75, -49},         // 37 pt
                                           RuleCase{"OneTaller", 96, 76, -51},      // 38 pt
                                           RuleCase{"Double", 96, 150, -100},       // 75 pt
                                           RuleCase{"Zero", 96, 0, 0},              // 0 pt
                                           RuleCase{"One", 96, 1, 0},               // 0 pt
                                           RuleCase{"Design120", 120, 75, -62},     // 37 pt
                                           RuleCase{"OneTaller120", 120, 76, -63},  // 38 pt
                                           RuleCase{"Design144", 144, 75, -74},     // 37 pt
                                           RuleCase{"Double144", 144, 150, -150},   // 75 pt
                                           RuleCase{"One144", 144, 1, 0}),          // 0 pt
                         CaseName);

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

TEST_F(AppTest, OtherDensityScalesSizesAndFontsButNotThePositionInTheSimsFixedFrame) {
  sim.MonitorPixelsPerInch = 144;
  Start();
  const int frameW = vcl::sim::Simulation::kFrameWidth;
  const int frameH = vcl::sim::Simulation::kFrameHeight;
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), (vcl::TRect{192, 107, 236 + frameW, 113 + frameH}));
  RunAndCloseAt(20);
  ASSERT_FALSE(sim.Paints().empty());
  EXPECT_EQ(sim.Paints().front().Area, (vcl::TRect{0, 0, 236, 113}));
  EXPECT_EQ(sim.Paints().front().Clip, sim.Paints().front().Area);
  EXPECT_EQ(sim.Paints().front().Font.Height, -112);  // 56 pt at 144 ppi
}

}  // namespace
