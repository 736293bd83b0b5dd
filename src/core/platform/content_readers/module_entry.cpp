// The entry of the content readers' module: the one name it exports (the build hides the rest).
#include "core/platform/content_readers/content_readers.h"

namespace {

const stampwright::platform::ContentReaderTable kTable = {
    stampwright::platform::ReadPhotoDateInModule,
    stampwright::platform::ReadVideoDateInModule,
};

}  // namespace

#define STAMPWRIGHT_ENTRY_NAME(abi) STAMPWRIGHT_ENTRY_NAME_2(abi)
#define STAMPWRIGHT_ENTRY_NAME_2(abi) stampwright_content_readers_##abi

extern "C" __attribute__((visibility("default"))) const stampwright::platform::ContentReaderTable*
STAMPWRIGHT_ENTRY_NAME(STAMPWRIGHT_READERS_ABI_TOKEN)() {
  return &kTable;
}
