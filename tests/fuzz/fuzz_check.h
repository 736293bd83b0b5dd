#pragma once

#include <cstdio>
#include <cstdlib>

namespace stampwright::fuzz {

// A property every input must keep. A broken one is a finding: it is named and the run aborts,
// so that libFuzzer keeps the input.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", property);
  std::abort();
}

}  // namespace stampwright::fuzz
