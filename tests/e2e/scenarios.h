// The end-to-end scenarios, one row each: what the fake sensor library
// answers, what the registry and the regional settings say while the
// program starts, and the steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "locale_tweak.h"
#include "registry_tweak.h"
#include "session.h"

namespace probe {

struct Scenario {
  std::string name{};
  std::string script{};                   // kelvra_script.txt for the fake library
  std::vector<RegistryValue> registry{};  // set before the start, restored after
  std::vector<LocaleValue> locale{};      // the same, through SetLocaleInfoW
  bool without_library = false;           // the exe alone in its folder
  bool own_library = false;               // the folder's own kelvralib.dll: no script, no log
  bool cdecl_library = false;  // the __cdecl build of the fake: the rows cdecl and *_cdecl
  std::function<void(Session&)> steps{};
};

const std::vector<Scenario>& Scenarios();

// Runs one scenario in dir (thermometer.exe and the fake kelvralib.dll);
// true if every check passed.
bool RunScenario(const Scenario& scenario, const std::wstring& dir);

}  // namespace probe
