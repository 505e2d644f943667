// The ownership tree: an owner frees what it owns, in reverse order.
#pragma once

#include <memory>
#include <vector>

#include "vcl/types.h"

namespace vcl {

class Backend;
class TApplication;

class TObject {
 public:
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

 protected:
  // The root of every tree is the application; it sets these for itself.
  TComponent(TApplication* application, vcl::Backend* backend);
  TApplication& App() const { return *application_; }
  vcl::Backend& Backend() const { return *backend_; }
  // Frees what this component owns, last created first.
  void DestroyComponents();

 private:
  TComponent* owner_ = nullptr;
  TApplication* application_ = nullptr;
  vcl::Backend* backend_ = nullptr;
  std::vector<TComponent*> owned_;
};

}  // namespace vcl
