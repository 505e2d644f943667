// A property in the VCL style: reads and writes that go through the owner's
// getter and setter, so `Caption = "Ready"` does what the setter says.
#pragma once

#include "vcl/types.h"
#include "vcl/widen.h"

namespace vcl {

template <class Owner, class T, T (Owner::*Get)() const, void (Owner::*Set)(const T&)>
class Property {
 public:
  explicit Property(Owner* owner) : owner_(owner) {}
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  operator T() const { return (owner_->*Get)(); }
  Property& operator=(const T& value) {
    (owner_->*Set)(value);
    return *this;
  }
  // Text properties also take plain ASCII literals.
  template <class U = T, class = std::enable_if_t<std::is_same_v<U, String>>>
  Property& operator=(const char* text) {
    (owner_->*Set)(Widen(text));
    return *this;
  }

 private:
  Owner* owner_;
};

// A property that can only be set: what it sets is read back another way
// (a font's size as the height it became).
template <class Owner, class T, void (Owner::*Set)(const T&)>
class WriteOnlyProperty {
 public:
  explicit WriteOnlyProperty(Owner* owner) : owner_(owner) {}
  WriteOnlyProperty(const WriteOnlyProperty&) = delete;
  WriteOnlyProperty& operator=(const WriteOnlyProperty&) = delete;

  WriteOnlyProperty& operator=(const T& value) {
    (owner_->*Set)(value);
    return *this;
  }

 private:
  Owner* owner_;
};

// A property that can only be read; its value follows from other state.
template <class Owner, class T, T (Owner::*Get)() const>
class ReadOnlyProperty {
 public:
  explicit ReadOnlyProperty(Owner* owner) : owner_(owner) {}
  ReadOnlyProperty(const ReadOnlyProperty&) = delete;
  ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;

  operator T() const { return (owner_->*Get)(); }

 private:
  Owner* owner_;
};

}  // namespace vcl
