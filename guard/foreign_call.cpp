#include "guard/foreign_call.h"

#include "vcl/application.h"

namespace vcl {

TForeignCall::TForeignCall() : application_(Application) {
  if (application_) ++application_->foreignCalls_;
}

TForeignCall::~TForeignCall() {
  if (application_) --application_->foreignCalls_;
}

}  // namespace vcl
