// A form's stored description: the settings its creation applies, and which
// of the form's methods serve which event. The program writes it as data.
#pragma once

#include <span>

#include "vcl/types.h"

namespace vcl {

class TComponent;
class TForm;
class TLabel;
class TObject;
class TTimer;
enum TCloseAction : int;

// Handlers are stored as plain functions that call the form's method.
using NotifyThunk = void (*)(TForm& form, TObject* sender);
using CloseThunk = void (*)(TForm& form, TObject* sender, TCloseAction& action);
template <class C>
using FieldThunk = void (*)(TForm& form, C* component);

namespace detail {
template <class M>
struct MemberOf;
template <class Class, class T>
struct MemberOf<T Class::*> {
  using type = Class;
};
}  // namespace detail

template <auto Method>
void Event(TForm& form, TObject* sender) {
  using Form = typename detail::MemberOf<decltype(Method)>::type;
  (static_cast<Form&>(form).*Method)(sender);
}

template <auto Method>
void CloseEvent(TForm& form, TObject* sender, TCloseAction& action) {
  using Form = typename detail::MemberOf<decltype(Method)>::type;
  (static_cast<Form&>(form).*Method)(sender, action);
}

template <auto Member, class C>
void Field(TForm& form, C* component) {
  using Form = typename detail::MemberOf<decltype(Member)>::type;
  static_cast<Form&>(form).*Member = component;
}

// A label always draws one line from its top edge, on its form's colour, in
// a font of its own.
struct TLabelDescription {
  FieldThunk<TLabel> Field = nullptr;
  TAlign Align = alClient;  // its place: no stored bounds, which the alignment would override
  TAlignment Alignment = taCenter;
  const wchar_t* Caption = L"";
  FontSpec Font;  // at the form's design density
};

struct TTimerDescription {
  FieldThunk<TTimer> Field = nullptr;
  bool Enabled = true;
  unsigned Interval = 1000;
  NotifyThunk OnTimer = nullptr;
};

struct TFormDescription {
  const wchar_t* ClassName = L"";
  int Left = 0;
  int Top = 0;
  // The outer size at the design density, scaled at every other; the client
  // area is what the system's frame there leaves inside it.
  int Width = 0;
  int Height = 0;
  const wchar_t* Caption = L"";
  TColor Color = clBtnFace;  // a system colour: the one kind the system paints a form's face in
  FontSpec Font;
  int PixelsPerInch = 96;  // the design density; creation scales from it to the monitor's
  // What the system shows, where it can, while the end of the session waits
  // for a foreign call to return: the program's words, as the user reads them.
  const wchar_t* SessionEndReason = L"";
  NotifyThunk OnCreate = nullptr;
  CloseThunk OnClose = nullptr;
  NotifyThunk OnResize = nullptr;
  std::span<const TLabelDescription> Labels;
  std::span<const TTimerDescription> Timers;
};

}  // namespace vcl
