// The floating-point environment of a library call: the caller's saved on
// entry and given back on every return, the run's quiet one (the run's
// precision and rounding, every exception masked, no flag raised) in
// between. The run reads the flags where the program would trap.
#pragma once

#include "numeric/extended.h"

class EnvironmentSwitch {
 public:
  EnvironmentSwitch() : saved_(numeric::SaveEnvironment()) { EnterRun(); }
  ~EnvironmentSwitch() { numeric::RestoreEnvironment(saved_); }
  EnvironmentSwitch(const EnvironmentSwitch&) = delete;
  EnvironmentSwitch& operator=(const EnvironmentSwitch&) = delete;

  // The caller's code (a row sink) runs in the caller's environment, and
  // what it does to it (a flag it raises, a mode it sets) is kept.
  template <typename Call>
  auto AsCaller(Call call) {
    numeric::RestoreEnvironment(saved_);
    const auto result = call();
    saved_ = numeric::SaveEnvironment();
    EnterRun();
    return result;
  }

 private:
  static void EnterRun() {
    numeric::LoadQuietEnvironment();
    numeric::ClearExceptionFlags();
  }
  numeric::SavedEnvironment saved_;
};
