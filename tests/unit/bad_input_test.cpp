// Every status byte of every operation, and every raw value through the real
// tick handler: only status 1 counts, and no value is shown wrongly.
#include "tests/unit/app_fixture.h"

namespace {

using fake_sensor::CountOf;

// The text a raw reading must give: the quotient, then the separator and
// the remainder digit when there is one.
vcl::String Expected(unsigned raw, wchar_t separator) {
  vcl::String text = std::to_wstring(raw / 10);
  if (raw % 10 != 0) text += vcl::String{separator} + std::to_wstring(raw % 10);
  return text;
}

TEST_F(AppTest, EveryOpenStatusButOneIsAFailure) {
  for (int status = 0; status < 256; ++status) {
    fake_sensor::Script script;
    script.load = {static_cast<std::uint8_t>(status)};
    Start(script);
    EXPECT_EQ(Title(), status == 1 ? L"load Ok" : L"load false") << status;
    EXPECT_EQ(sim.TimerRunning(), status == 1) << status;
    TearDown();
  }
}

TEST_F(AppTest, EveryReleaseStatusButOneLeavesTheTitle) {
  for (int status = 0; status < 256; ++status) {
    fake_sensor::Script script;
    script.unload = {static_cast<std::uint8_t>(status)};
    Start(script);
    sim.UserClose();
    EXPECT_EQ(Title(), status == 1 ? L"un load Ok" : L"load Ok") << status;
    EXPECT_EQ(CountOf("unload_kelvra"), 1);
    TearDown();
  }
}

TEST_F(AppTest, EveryReadStatusButOneLeavesTheLabel) {
  fake_sensor::Script script;
  for (int status = 0; status < 256; ++status) {
    script.reads.push_back({static_cast<std::uint8_t>(status), static_cast<std::uint16_t>(status)});
  }
  Start(script);
  std::vector<vcl::String> labels;
  for (int status = 0; status < 256; ++status) {
    sim.At(1500 + 1000LL * status, [&] { labels.push_back(Form1->Label1->Caption); });
  }
  RunAndCloseAt(1000LL * 256 + 600);
  ASSERT_EQ(labels.size(), 256u);
  for (int status = 0; status < 256; ++status) {
    EXPECT_EQ(labels[status], status >= 1 ? L"0.1" : L"Label1") << status;
  }
  EXPECT_TRUE(sim.ErrorBoxes().empty());
}

TEST_F(AppTest, EveryRawValueShowsAsItsTenths) {
  sim.DecimalSeparator = L",";
  fake_sensor::Script script;
  for (unsigned raw = 0; raw <= 65535; ++raw) script.reads.push_back(Reads(raw));
  Start(script);
  std::vector<vcl::String> labels;
  labels.reserve(65536);
  for (long long i = 0; i <= 65535; ++i) {
    sim.At(1500 + 1000 * i, [&] { labels.push_back(Form1->Label1->Caption); });
  }
  sim.GiveUpAt = 70'000'000;
  RunAndCloseAt(1000LL * 65536 + 600);
  ASSERT_EQ(labels.size(), 65536u);
  for (unsigned raw = 0; raw <= 65535; ++raw) {
    ASSERT_EQ(labels[raw], Expected(raw, L',')) << raw;
  }
}

}  // namespace
