// The end-to-end rows' cases, one for each row of rows.def: what the fake
// sensor library answers, what the registry and the regional settings say
// while the program starts, and the steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "locale_tweak.h"
#include "registry_tweak.h"
#include "rows.h"
#include "session.h"

namespace probe {

struct RowCase {
  std::string name{};                                 // from rows.def
  rows::Library library = rows::Library::NO_LIBRARY;  // from rows.def
  std::string script{};                               // kelvra_script.txt for the fake library
  std::vector<RegistryValue> registry{};              // set before the start, restored after
  std::vector<LocaleValue> locale{};                  // the same, through SetLocaleInfoW
  std::function<void(Session&)> steps{};
  // The program opens and releases the sensor, as CheckSensorLog holds the
  // fake's log to; false for a run that ends before it opens anything.
  bool opens = true;
};

const std::vector<RowCase>& RowCases();

// Runs one row's case in dir (thermometer.exe and the library the row runs with),
// as older Windows if asked (older_windows.h); true if every check passed.
bool RunCase(const RowCase& row, const std::wstring& dir, bool as_older_windows = false);

}  // namespace probe
