// The floating-point environment of a library call: the caller's saved on
// entry and given back on every return, the run's quiet one (the run's
// precision and rounding, every exception masked, no flag raised) in
// between. The run reads the flags where the program would trap.
#pragma once

#include <cstring>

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

// A caller's number, kept as its bytes until the library's environment is
// in force. A compiler may convert or compare a value anywhere before its
// use, and such an operation under the caller's environment could trap
// there or raise a flag the caller keeps (a denormal loaded under an
// unmasked denormal trap, a long double rounded to a double under an
// inexact one). Read passes the bytes through an opaque step, after the
// switch's own, so that no arithmetic on them can come before it.
template <typename Number>
class CallerNumber {
 public:
  explicit CallerNumber(const Number& value) { std::memcpy(bytes_, &value, sizeof bytes_); }
  Number Read() const {
    unsigned char bytes[sizeof(Number)];
    std::memcpy(bytes, bytes_, sizeof bytes);
#if defined(__GNUC__) && !defined(__wasm__)
    asm volatile("" : "+m"(bytes) : : "memory");
#endif
    Number value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }

 private:
  unsigned char bytes_[sizeof(Number)];
};
