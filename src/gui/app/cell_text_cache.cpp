#include "gui/app/cell_text_cache.h"

#include <QFontMetrics>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QTextLayout>

#include <algorithm>

namespace stampwright::gui {

struct CellTextCache::Entry {
  QString shown;                        // the text as elided
  std::unique_ptr<QTextLayout> layout;  // its one line, or null: drawText draws it
  qreal height = 0;                     // of the line
  qreal width = 0;                      // its natural width: the bounds drawText checks
  qreal advance = 0;                    // how far it moves the pen: what drawText aligns
};

namespace {

// Characters drawText changes or lays out over more lines before drawing: left to it.
bool NeedsDrawText(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7f || u == 0x9c || u == QChar::LineSeparator ||
        u == QChar::ParagraphSeparator)
      return true;
  }
  return false;
}

// Painting this cache does as drawText does: text laid out from left to right, in a font without
// lines through, over or under it.
bool LaysOutAsDrawText(const QPainter& painter) {
  const QFont& font = painter.font();
  return painter.layoutDirection() == Qt::LeftToRight && !font.underline() && !font.overline() &&
         !font.strikeOut();
}

}  // namespace

CellTextCache::CellTextCache() = default;
CellTextCache::~CellTextCache() = default;

std::size_t CellTextCache::KeyHash::operator()(const Key& key) const noexcept {
  return qHashMulti(0, key.text, key.width, key.height, key.alignment, key.elideMode);
}

// As drawText lays out one line: the painter's font, from left to right, the line at the top, as
// wide as it needs.
void CellTextCache::LayOut(Entry& entry, const QFont& font, int alignment) {
  entry.layout.reset();
  if (entry.shown.isEmpty() || NeedsDrawText(entry.shown) || (alignment & Qt::AlignJustify) != 0)
    return;
  auto layout = std::make_unique<QTextLayout>(entry.shown, font);
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(Qt::AlignLeft);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  const bool oneLine = line.isValid() && !layout->createLine().isValid();
  layout->endLayout();
  if (!oneLine) return;
  entry.height = line.height();
  entry.width = line.naturalTextWidth();
  entry.advance = line.horizontalAdvance();
  entry.layout = std::move(layout);
}

const CellTextCache::Entry& CellTextCache::Find(const QPainter& painter, const Key& key,
                                                const QFontMetrics& metrics) {
  const auto found = entries_.find(key);
  if (found != entries_.end()) return *found->second;
  if (entries_.size() >= kCapacity) entries_.clear();

  // A text likely to fit whole is laid out first and measured by its layout; one that does not
  // fit with a pixel to spare, or that looks too long to fit, is elided as the style elides it,
  // then laid out. Either way, most texts are shaped once or twice, never three times.
  auto entry = std::make_unique<Entry>();
  const auto elideMode = static_cast<Qt::TextElideMode>(key.elideMode);
  const bool likelyFits =
      static_cast<qint64>(key.text.size()) * metrics.averageCharWidth() <= key.width;
  if (likelyFits) {
    entry->shown = key.text;
    LayOut(*entry, painter.font(), key.alignment);
    if (entry->layout && std::max(entry->width, entry->advance) <= key.width - 1)
      return *entries_.emplace(key, std::move(entry)).first->second;
  }
  QString elided = metrics.elidedText(key.text, elideMode, key.width);
  if (!likelyFits || elided != entry->shown) {
    entry->shown = std::move(elided);
    LayOut(*entry, painter.font(), key.alignment);
  }
  return *entries_.emplace(key, std::move(entry)).first->second;
}

void CellTextCache::Draw(QPainter& painter, const QRect& rect, int alignment, const QString& text,
                         Qt::TextElideMode elideMode, const QFontMetrics& metrics) {
  if (!LaysOutAsDrawText(painter)) {
    painter.drawText(rect, alignment, metrics.elidedText(text, elideMode, rect.width()));
    return;
  }
  const int dpi = painter.device() != nullptr ? painter.device()->logicalDpiY() : 0;
  if (painter.font() != font_ || dpi != dpi_) {
    entries_.clear();
    font_ = painter.font();
    dpi_ = dpi;
  }
  const Entry& entry =
      Find(painter, Key{text, rect.width(), rect.height(), alignment, elideMode}, metrics);
  if (!entry.layout) {
    if (!entry.shown.isEmpty()) painter.drawText(rect, alignment, entry.shown);
    return;
  }

  // Where drawText puts the line: centred lines on whole pixels, the text clipped to the
  // rectangle only when its line does not fit in it.
  const QRectF r(rect);
  const QTransform& transform = painter.transform();
  const bool scaledAtMost = transform.type() <= QTransform::TxScale;
  qreal yoff = 0;
  if (alignment & Qt::AlignBottom) {
    yoff = r.height() - entry.height;
  } else if (alignment & Qt::AlignVCenter) {
    yoff = (r.height() - entry.height) / 2;
    if (scaledAtMost && transform.m22() != 0)
      yoff = -qRound(-yoff * transform.m22()) / transform.m22();
  }
  qreal boundsX = 0;
  qreal lineX = 0;
  if (alignment & Qt::AlignRight) {
    boundsX = r.width() - entry.width;
    lineX = r.width() - entry.advance;
  } else if (alignment & Qt::AlignHCenter) {
    boundsX = (r.width() - entry.width) / 2;
    if (scaledAtMost && transform.m11() != 0)
      boundsX = qRound(boundsX * transform.m11()) / transform.m11();
    lineX = (r.width() - entry.advance) / 2;
  }
  const bool clip = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, entry.width, entry.height));
  if (clip) {
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
  }
  entry.layout->lineAt(0).draw(&painter, QPointF(r.x() + lineX, r.y() + yoff));
  if (clip) painter.restore();
}

}  // namespace stampwright::gui
