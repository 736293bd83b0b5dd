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
// A text is drawn as QPainter::drawText(rect, alignment, elided text) draws it, pixel for pixel.
// The cache holds a few thousand texts for one font, and starts again when it is full or when the
// font changes.
class CellTextCache {
 public:
  CellTextCache();
  ~CellTextCache();
  CellTextCache(const CellTextCache&) = delete;
  CellTextCache& operator=(const CellTextCache&) = delete;

  // Draws `text` in `rect` with the painter's font and pen, elided to the width of `rect` in
  // `elideMode` by `metrics` (those of the painter's font). A text this cache does not lay out
  // itself (control characters, more than one line, a font with lines through or under its
  // text, a painter laying text out from right to left) is kept elided and drawn by drawText.
  void Draw(QPainter& painter, const QRect& rect, int alignment, const QString& text,
            Qt::TextElideMode elideMode, const QFontMetrics& metrics);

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

  // Lays out `entry.shown` in `font` as drawText would; leaves the layout null for a text that
  // drawText changes or breaks into lines.
  static void LayOut(Entry& entry, const QFont& font, int alignment);
  // The entry for `key`, laid out now if it is not kept yet.
  const Entry& Find(const QPainter& painter, const Key& key, const QFontMetrics& metrics);

  std::unordered_map<Key, std::unique_ptr<Entry>, KeyHash> entries_;
  QFont font_;  // the painter's font every entry was laid out with
  int dpi_ = 0;
};

}  // namespace stampwright::gui
