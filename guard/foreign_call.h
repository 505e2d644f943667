// Marks a call into foreign code (the sensor library) for as long as it runs.
//
// Such code may run a message loop of its own and so dispatch our events
// inside the call; while one is marked, the application holds back what must
// not overlap it (see TApplication::InForeignCall).
#pragma once

namespace vcl {

class TApplication;

class TForeignCall {
 public:
  TForeignCall();
  ~TForeignCall();
  TForeignCall(const TForeignCall&) = delete;
  TForeignCall& operator=(const TForeignCall&) = delete;

 private:
  TApplication* const application_;
};

}  // namespace vcl
