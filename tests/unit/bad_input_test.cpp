// Every status byte of every operation, and every raw value through the real
// tick handler: only status 1 counts, and no value is shown wrongly.
#include <deque>
#include <string>
#include <utility>

#include "app/sensor_port.h"
#include "tests/support/tenths.h"
#include "tests/unit/app_fixture.h"
#include "tests/unit/table.h"

namespace {

using fake_sensor::CountOf;

std::string StatusName(const ::testing::TestParamInfo<int>& info) {
  return "Status" + std::to_string(info.param);
}

class OpenStatus : public AppTest, public ::testing::WithParamInterface<int> {};

// Only 1 opens the sensor: the title says so before the window first shows,
// the poll is armed, and a reading replaces "Label1". Opened or not, the
// sensor is released once, last.
TEST_P(OpenStatus, AnyButOneIsAFailure) {
  const int status = GetParam();
  const bool opens = status == 1;
  Start({.load = {static_cast<std::uint8_t>(status)}, .reads = {Reads(235)}});
  EXPECT_EQ(Title(), opens ? L"load Ok" : L"load false");
  const vcl::sim::TimerState poll =
      opens ? vcl::sim::TimerState{true, 1000} : vcl::sim::TimerState{};
  EXPECT_EQ(sim.Timers(), std::vector{poll});
  auto& seen = WatchLabel({1500});
  RunAndCloseAt(1600);
  EXPECT_EQ(seen, std::vector<vcl::String>{opens ? L"23.5" : L"Label1"});

  const auto& calls = fake_sensor::Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().name, "load_kelvra");
  EXPECT_EQ(calls.front().argument, kSensorPort);
  EXPECT_EQ(CountOf("load_kelvra"), 1);
  EXPECT_EQ(CountOf("get_temp"), opens ? 1 : 0);
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
  EXPECT_EQ(calls.back().name, "unload_kelvra");
}

INSTANTIATE_TEST_SUITE_P(EveryByte, OpenStatus, ::testing::Range(0, 256), StatusName);

class ReleaseStatus : public AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReleaseStatus, AnyButOneLeavesTheTitle) {
  const int status = GetParam();
  Start({.unload = {static_cast<std::uint8_t>(status)}});
  sim.UserClose();
  EXPECT_EQ(Title(), status == 1 ? L"un load Ok" : L"load Ok");
  EXPECT_EQ(CountOf("unload_kelvra"), 1);
}

INSTANTIATE_TEST_SUITE_P(EveryByte, ReleaseStatus, ::testing::Range(0, 256), StatusName);

class ReadStatus : public AppTest, public ::testing::WithParamInterface<int> {};

// A read that answers anything but 1 leaves the label as it was: "Label1" as
// the first read, the last reading after a good one.
TEST_P(ReadStatus, AnyButOneLeavesTheLabel) {
  const int status = GetParam();
  const bool reads = status == 1;
  const auto answer = [status](std::uint16_t raw) {
    return fake_sensor::Answer{static_cast<std::uint8_t>(status), raw};
  };
  Start({.reads = {answer(235), Reads(240), answer(245)}});
  auto& seen = WatchLabel({1500, 2500, 3500});
  RunAndCloseAt(3600);
  EXPECT_EQ(seen, (std::vector<vcl::String>{reads ? L"23.5" : L"Label1", L"24",
                                            reads ? L"24.5" : L"24"}));
  EXPECT_EQ(CountOf("get_temp"), 3);
  EXPECT_TRUE(sim.ErrorBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(EveryByte, ReadStatus, ::testing::Range(0, 256), StatusName);

struct SeparatorCase {
  const char* name;
  const wchar_t* setting;
  wchar_t separator;
};

class EveryRawValue : public AppTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(EveryRawValue, ShowsAsItsTenths) {
  sim.settings.DecimalSeparator = GetParam().setting;
  std::deque<fake_sensor::Answer> reads;
  for (unsigned raw = 0; raw <= 65535; ++raw) reads.push_back(Reads(raw));
  Start({.reads = std::move(reads)});
  std::vector<vcl::String> labels;
  labels.reserve(65536);
  for (long long i = 0; i <= 65535; ++i) {
    sim.At(1500 + 1000 * i, [&] { labels.push_back(Shown()); });
  }
  sim.settings.GiveUpAt = 70'000'000;
  RunAndCloseAt(1000LL * 65536 + 600);
  ASSERT_EQ(labels.size(), 65536u);
  for (unsigned raw = 0; raw <= 65535; ++raw) {
    ASSERT_EQ(labels[raw], test_support::TenthsText(raw, GetParam().separator)) << raw;
  }
}

INSTANTIATE_TEST_SUITE_P(Separators, EveryRawValue,
                         ::testing::Values(SeparatorCase{"Dot", L".", L'.'},
                                           SeparatorCase{"Comma", L",", L','}),
                         CaseName);

}  // namespace
