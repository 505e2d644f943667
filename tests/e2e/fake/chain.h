// The thread's exception chain (fs:[0]) as a careless library leaves it: a
// record of its own still linked as it returns, or the caller's unlinked.
#pragma once

namespace fake {

// The chain habit of the script, acted out as `call` returns: logged with
// whether the record a call left before was still linked as this one began.
void ActOutChainHabit(const char* call);

}  // namespace fake
