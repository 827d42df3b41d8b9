// What a family of the inventory read, or why it could not: the typed result every family
// returns, so that the report can say "not reported: GetDiskFreeSpaceExW failed (error 3)" or
// "not reported: the firmware table is shorter than its header" without knowing the family.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace inventory {

// Why a fact is missing: the call that failed and what it gave (its last error, LSTATUS, HRESULT
// or status, as the call reports failure), or, when every call succeeded but the answer itself
// cannot be used, what is wrong with it. A default Failure means the system has no such fact.
struct Failure {
  const char* call = nullptr;    // the Win32 name of the call, a static string
  std::uint32_t error = 0;       // what the call gave
  const char* reason = nullptr;  // the answer's fault, when no call failed; a static string

  static Failure Of(const char* call, std::uint32_t error) { return {call, error, nullptr}; }
  static Failure Because(const char* reason) { return {nullptr, 0, reason}; }
};

// One fact: its value, or why there is none.
template <typename T>
struct Read {
  std::optional<T> value;
  Failure failure;  // meaningful when there is no value

  Read() = default;
  Read(T found) : value(std::move(found)) {}  // NOLINT: a found value reads as itself
  Read(Failure why) : failure(why) {}         // NOLINT: so does the reason it is missing

  bool HasValue() const { return value.has_value(); }
  const T* operator->() const { return &*value; }
  const T& operator*() const { return *value; }
};

// For a person: "GetDiskFreeSpaceExW failed (error 3)", "D3D11CreateDevice failed (0x887A0004)"
// for an HRESULT, the reason itself, or "not on this system" for a default Failure.
std::string FailureText(const Failure& failure);

}  // namespace inventory
