// The Reading window: one label with the latest reading, and the poll timer.
#pragma once

#include "vcl/vcl.h"

class TForm1 : public vcl::TForm {
 public:
  vcl::TLabel* Label1 = nullptr;
  vcl::TTimer* Timer1 = nullptr;
  void FormCreate(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void FormResize(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);

  explicit TForm1(vcl::TComponent* Owner);
};

extern TForm1* Form1;
