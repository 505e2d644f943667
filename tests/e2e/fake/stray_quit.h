// A library whose helper window posts WM_QUIT as it goes.
#pragma once

namespace fake {

// Makes a hidden helper window and destroys it inside `call`; its procedure
// posts WM_QUIT on WM_DESTROY, as the one a wizard makes for a program's
// main window does. Logged as "posted_quit CALL".
void PostQuitThroughHelperWindow(const char* call);

}  // namespace fake
