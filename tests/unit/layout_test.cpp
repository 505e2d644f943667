// The window's stored layout, its density scaling, and the font-follows-height rule.
#include <ostream>

#include "tests/unit/app_fixture.h"

namespace {

struct RuleCase {
  const char* name;
  int ppi;
  int clientHeight;
  int points;
  int height;  // the font's height: negative, the character height
  // Test listings name the row, not its bytes.
  friend void PrintTo(const RuleCase& row, std::ostream* out) { *out << row.name; }
};

class FontRule : public AppTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(FontRule, HalfTheLabelHeightInPoints) {
  const RuleCase& c = GetParam();
  sim.MonitorPixelsPerInch = c.ppi;
  Start();
  sim.At(10, [&] {
    sim.UserResize(157, 300);  // from some other height
    sim.UserResize(157, c.clientHeight);
    EXPECT_EQ(Form1->Label1->Height, c.clientHeight);  // re-fitted before the handler ran
    EXPECT_EQ(Form1->Label1->Font->Size, c.points);
    EXPECT_EQ(Form1->Label1->Font->Height, c.height);
    // Repainted before the handler returned, in the new size.
    ASSERT_FALSE(sim.Paints().empty());
    EXPECT_EQ(sim.Paints().back().Time, sim.Now());
    EXPECT_EQ(sim.Paints().back().Font.Height, c.height);
  });
  RunAndCloseAt(20);
}

INSTANTIATE_TEST_SUITE_P(
    Heights, FontRule,
    ::testing::Values(RuleCase{"Design", 96, 75, 37, -49}, RuleCase{"OneTaller", 96, 76, 38, -51},
                      RuleCase{"Double", 96, 150, 75, -100}, RuleCase{"Zero", 96, 0, 0, 0},
                      RuleCase{"One", 96, 1, 0, 0}, RuleCase{"Design120", 120, 75, 37, -62},
                      RuleCase{"OneTaller120", 120, 76, 38, -63},
                      RuleCase{"Design144", 144, 75, 37, -74},
                      RuleCase{"Double144", 144, 150, 75, -150}, RuleCase{"One144", 144, 1, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(AppTest, WidthPlaysNoPart) {
  Start();
  sim.At(10, [this] {
    for (int width : {400, 157, 20}) {
      sim.UserResize(width, 75);
      EXPECT_EQ(Form1->Label1->Font->Size, 37) << width;
      EXPECT_EQ(sim.Paints().back().Area.Width, width);
      EXPECT_TRUE(sim.Paints().back().Flags & vcl::Canvas::CentreHorizontally);
    }
  });
  RunAndCloseAt(20);
}

TEST_F(AppTest, StoredLayoutAtDesignDensity) {
  Start();
  // The rule does not run while the description is applied: the stored font holds.
  EXPECT_EQ(Form1->Label1->Font->Height, -19);
  EXPECT_EQ(Form1->Label1->Font->Spec().Name, L"MS Sans Serif");
  EXPECT_EQ(Form1->Font->Height, -11);
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), (vcl::TRect{192, 107, 165, 102}));
  EXPECT_EQ(sim.Bounds(Form1->Label1->Handle()), (vcl::TRect{0, 0, 157, 75}));
  EXPECT_TRUE(sim.Paints().empty());
  RunAndCloseAt(20);

  // The first paint already uses the rule's size for the shown client height.
  ASSERT_FALSE(sim.Paints().empty());
  const vcl::sim::PaintRecord& first = sim.Paints().front();
  EXPECT_EQ(first.Text, L"Label1");
  EXPECT_EQ(first.Font.Height, -49);
  EXPECT_EQ(first.Font.Color, vcl::clWindowText);
  EXPECT_EQ(first.Background, vcl::clBtnFace);
  EXPECT_EQ(first.Area, (vcl::TRect{0, 0, 157, 75}));
  EXPECT_EQ(first.Flags, vcl::Canvas::CentreHorizontally);
}

TEST_F(AppTest, OtherDensityScalesSizesAndFontsButNotThePosition) {
  sim.MonitorPixelsPerInch = 144;
  Start();
  const int frameW = vcl::sim::SimBackend::kFrameWidth;
  const int frameH = vcl::sim::SimBackend::kFrameHeight;
  EXPECT_EQ(sim.Bounds(sim.MainWindow()), (vcl::TRect{192, 107, 236 + frameW, 113 + frameH}));
  EXPECT_EQ(Form1->Label1->Font->Height, -29);
  EXPECT_EQ(Form1->Font->Height, -17);
  RunAndCloseAt(20);
  EXPECT_EQ(sim.Paints().front().Area, (vcl::TRect{0, 0, 236, 113}));
  EXPECT_EQ(sim.Paints().front().Font.Height, -112);  // 56 pt at 144 ppi
}

}  // namespace
