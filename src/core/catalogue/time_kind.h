#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace stampwright {

// The three times of a file, always in this order; as numbers Create is 0, Access 1, Write 2.
enum class TimeKind : std::uint8_t { Create = 0, Access = 1, Write = 2 };

inline constexpr std::array<TimeKind, 3> kTimeKinds = {TimeKind::Create, TimeKind::Access,
                                                       TimeKind::Write};

// "Create", "Access" or "Write", as messages name a kind.
constexpr std::string_view KindName(TimeKind kind) {
  constexpr std::array<std::string_view, 3> kNames = {"Create", "Access", "Write"};
  return kNames[static_cast<std::size_t>(kind)];
}

// One value for each of the three time kinds, addressed by TimeKind: what a dialog collects for
// its three rows and a change operation takes. Written {create, access, write}.
template <class T>
struct PerKind {
  std::array<T, 3> values{};

  constexpr T& operator[](TimeKind kind) { return values[static_cast<std::size_t>(kind)]; }
  constexpr const T& operator[](TimeKind kind) const {
    return values[static_cast<std::size_t>(kind)];
  }
  // The three values in kind order, for loops that treat every kind alike.
  constexpr auto begin() { return values.begin(); }
  constexpr auto end() { return values.end(); }
  constexpr auto begin() const { return values.begin(); }
  constexpr auto end() const { return values.end(); }
  friend constexpr bool operator==(const PerKind&, const PerKind&) = default;
};

// Whether any kind takes part.
constexpr bool AnyKind(const PerKind<bool>& take) {
  return take.values[0] || take.values[1] || take.values[2];
}

}  // namespace stampwright
