#pragma once

#include <QFont>
#include <QString>

#include <cstddef>
#include <memory>
#include <unordered_map>

class QFontMetrics;
class QPainter;
class QRect;
class QTextLayout;

namespace stampwright::gui {

// The cells' texts of the last screens of rows, elided and laid out once: painting the same rows
// again (a repaint, a window brought back to the front, a selection that changes) shapes no text.
// A text is elided, laid out and placed as the style does for an item view's one line of text,
// pixel for pixel. The cache holds a few thousand texts in one font, and starts again when it is
// full or when the font changes.
class CellTextCache {
 public:
  CellTextCache();
  ~CellTextCache();
  CellTextCache(const CellTextCache&) = delete;
  CellTextCache& operator=(const CellTextCache&) = delete;

  // Whether `text` is one line this cache lays out as the style does: no control characters,
  // line or paragraph separators, or marks between a text's longer and shorter forms.
  static bool IsOneLine(const QString& text);

  // Draws `text` (one line) in `rect` with the painter's pen, in `font`, aligned by `alignment`
  // (left to right), elided to the width of `rect` in `elideMode` by `metrics` (those of `font`).
  void Draw(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text,
            Qt::TextElideMode elideMode, const QFont& font, const QFontMetrics& metrics);

 private:
  static constexpr std::size_t kCapacity = 2048;  // texts: a few full screens of cells

  struct Key {
    QString text;
    int width = 0;
    int height = 0;
    int alignment = 0;
    int elideMode = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
  };
  struct Entry;

  // The entry for `key`, laid out now if it is not kept yet.
  const Entry& Find(const Key& key, const QFontMetrics& metrics);

  std::unordered_map<Key, std::unique_ptr<Entry>, KeyHash> entries_;
  QFont font_;  // every entry's font
};

}  // namespace stampwright::gui
