// A callable handed down for the length of one call: two pointers, no copy
// of the callable and no allocation, unlike std::function. Used where a
// handler runs at once, such as the catch-all of the event dispatch.
#pragma once

#include <type_traits>

namespace vcl {

class FunctionRef {
 public:
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, FunctionRef>>>
  FunctionRef(F&& callable)  // implicit: callers pass a lambda
      : object_(const_cast<void*>(static_cast<const void*>(&callable))),
        call_([](void* object) { (*static_cast<std::remove_reference_t<F>*>(object))(); }) {}

  void operator()() const { call_(object_); }

 private:
  void* object_;
  void (*call_)(void*);
};

}  // namespace vcl
