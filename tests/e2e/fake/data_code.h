// A library that runs code it wrote to a data page, as old ATL windows'
// thunks and some packers do.
#pragma once

namespace fake {

// Writes a few instructions to a fresh read-write page and calls them inside
// `call`. Logs "data_code CALL" with "calling ADDRESS" (the page's, in hex),
// then with "ran" once they have returned; where the
// system keeps data from running (DEP on for the process), the call faults
// there instead.
void RunCodeFromDataPage(const char* call);

// Loads kelvra_helper.dll by its bare name, as a library loads a helper of
// its own, and logs "helper CALL" with the path Windows took it from, or
// "missing".
void LoadHelperByName(const char* call);

}  // namespace fake
