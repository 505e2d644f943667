// Runs a call into foreign code so that a hardware fault inside it (an access
// violation, say) comes back as a thrown EExternal instead of killing the
// process. The body must not throw C++ exceptions itself.
#pragma once

#include <type_traits>

namespace vcl {

void RunGuarded(void (*body)(void*), void* context);

template <class F>
auto CallGuarded(F call) -> decltype(call()) {
  using Result = decltype(call());
  if constexpr (std::is_void_v<Result>) {
    RunGuarded([](void* c) { (*static_cast<F*>(c))(); }, &call);
  } else {
    struct Slot {
      F* call;
      Result result;
    } slot{&call, Result{}};
    RunGuarded(
        [](void* c) {
          auto* s = static_cast<Slot*>(c);
          s->result = (*s->call)();
        },
        &slot);
    return slot.result;
  }
}

}  // namespace vcl
