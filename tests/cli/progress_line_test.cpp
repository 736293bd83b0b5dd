#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace stampwright::cli {
namespace {

std::string Shown(bool enabled, void (*use)(ProgressLine&)) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  {
    ProgressLine line(stream, enabled);
    use(line);
  }
  std::fclose(stream);
  std::string text(data, size);
  std::free(data);
  return text;
}

TEST(ProgressLine, RewritesOneLineInPlaceAndLeavesItClean) {
  const auto use = [](ProgressLine& line) {
    line.Show("items read: 1000");
    line.Show("items read: 1001");  // too soon after the last: skipped
    line.Show("done: 7", true);     // shorter: the rest of the old text is blanked
  };
  EXPECT_EQ(Shown(true, use),
            "\ritems read: 1000"
            "\rdone: 7         "
            "\r       \r");  // what is left on screen is blanked, then the line starts over
  // Not a terminal: nothing at all, so that redirected output stays clean.
  EXPECT_EQ(Shown(false, use), "");
  // A memory stream is no terminal, so the one-argument form stays silent too.
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  {
    ProgressLine line(stream);
    EXPECT_FALSE(line.Enabled());
    line.Show("x", true);
  }
  std::fclose(stream);
  EXPECT_EQ(size, 0u);
  std::free(data);
}

}  // namespace
}  // namespace stampwright::cli
