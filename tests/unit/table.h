// What the unit tests' tables of cases share. A case is a struct with a
// `name`, which names its test and stands for the case wherever gtest
// prints one (a listing, a failure), in place of its bytes.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

template <class Case>
concept NamedCase = requires(const Case& c) {
  { c.name } -> std::convertible_to<std::string>;
};

// The name of each case's test: INSTANTIATE_TEST_SUITE_P(..., CaseName).
inline constexpr auto CaseName = []<NamedCase Case>(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.name);
};

// In the unnamed namespace, where every test file keeps its cases, so that
// gtest's call finds it by the case's type.
namespace {  // NOLINT(cert-dcl59-cpp, google-build-namespaces)

template <NamedCase Case>
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

}  // namespace
