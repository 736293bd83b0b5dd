/*
 * Chooses the icon shown beside a list entry. Folders and files without an extension get the two
 * icons made once in the constructor, each taken from the theme with the file icon provider's icon
 * as fallback. Any other file goes by its lower-cased extension: the first file with a given
 * extension looks up its MIME type and theme icon, and later files take the icon cached in
 * byExtension_.
 */
#include "gui/app/entry_icons.h"

#include <QMimeType>

namespace stampwright::gui {

EntryIcons::EntryIcons()
    : folder_(QIcon::fromTheme(QStringLiteral("folder"),
                               provider_.icon(QAbstractFileIconProvider::Folder))),
      file_(QIcon::fromTheme(QStringLiteral("text-x-generic"),
                             provider_.icon(QAbstractFileIconProvider::File))) {}

QIcon EntryIcons::For(const FileEntry& entry) {
  if (entry.IsFolder()) return folder_;
  // Lower-casing lets "JPG" and "jpg" share one cache entry and one lookup.
  const QString ext = QString::fromStdString(entry.FileExt()).toLower();
  if (ext.isEmpty()) return file_;
  auto it = byExtension_.constFind(ext);
  if (it != byExtension_.constEnd()) return *it;
  // The MIME database is asked about a made-up name, "x" plus the extension, matched by extension
  // only, so no file is opened; an extension that already starts with a dot gets no second one.
  const QMimeType type = mime_.mimeTypeForFile(
      QStringLiteral("x") + (ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext),
      QMimeDatabase::MatchExtension);
  // Falls back from the type's own icon to its generic icon, and from that to the plain file icon.
  QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), file_));
  byExtension_.insert(ext, icon);
  return icon;
}

}  // namespace stampwright::gui
