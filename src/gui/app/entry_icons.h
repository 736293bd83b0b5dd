#pragma once

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>

#include "core/catalogue/file_entry.h"

namespace stampwright::gui {

// Small icons of the list's "File Name" cells, from the desktop's icon theme: the theme's
// "folder" icon for folders and the icon of each file's type (found by its name), with Qt's own
// folder and file icons where the theme has none. Icons are kept per file type, so painting asks
// neither the theme nor the file system again.
class EntryIcons {
 public:
  EntryIcons();
  QIcon For(const FileEntry& entry);

 private:
  QFileIconProvider provider_;
  QMimeDatabase mime_;
  QIcon folder_;
  QIcon file_;
  QHash<QString, QIcon> byExtension_;
};

}  // namespace stampwright::gui
