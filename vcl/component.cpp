#include "vcl/component.h"

#include <algorithm>

namespace vcl {

TComponent::TComponent(TComponent* owner)
    : owner_(owner), application_(owner->application_), backend_(owner->backend_) {
  owner->owned_.push_back(this);
}

TComponent::TComponent(TApplication* application, vcl::Backend* backend)
    : application_(application), backend_(backend) {}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) {
    auto& siblings = owner_->owned_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::DestroyComponents() {
  while (!owned_.empty()) {
    TComponent* last = owned_.back();
    owned_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

}  // namespace vcl
