#include "gui/app/cell_text_cache.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRect>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace stampwright::gui {

namespace {

constexpr char16_t kEllipsis = 0x2026;

// `text` laid out on one line of `width` as the style lays out an item's text.
std::unique_ptr<QTextLayout> OneLine(const QString& text, const QFont& font, int width,
                                     Qt::Alignment alignment) {
  auto layout = std::make_unique<QTextLayout>(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::ManualWrap);
  option.setTextDirection(Qt::LeftToRight);
  option.setAlignment(alignment);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  QTextLine line = layout->createLine();
  if (line.isValid()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, 0));
  }
  layout->endLayout();
  return layout;
}

qreal NaturalWidth(const QTextLayout& layout) {
  return layout.lineCount() > 0 ? layout.lineAt(0).naturalTextWidth() : 0;
}

// Whether every character of `text`, and the ellipsis, comes from the font itself rather than a
// fallback font: then the text's line is as high as any of its elided forms.
bool AllInFont(const QString& text, const QFontMetrics& metrics) {
  return metrics.inFont(QChar(kEllipsis)) &&
         std::all_of(text.cbegin(), text.cend(), [&](QChar c) { return metrics.inFont(c); });
}

}  // namespace

struct CellTextCache::Entry {
  std::unique_ptr<QTextLayout> layout;  // the text as shown, elided if it does not fit
  int top = 0;                          // where its line starts below the rectangle's top
};

CellTextCache::CellTextCache() = default;
CellTextCache::~CellTextCache() = default;

bool CellTextCache::IsOneLine(const QString& text) {
  return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7f || u == 0x9c || u == QChar::LineSeparator ||
           u == QChar::ParagraphSeparator;
  });
}

std::size_t CellTextCache::KeyHash::operator()(const Key& key) const noexcept {
  return qHashMulti(0, key.text, key.width, key.height, key.alignment, key.elideMode);
}

const CellTextCache::Entry& CellTextCache::Find(const Key& key, const QFontMetrics& metrics) {
  const auto found = entries_.find(key);
  if (found != entries_.end()) return *found->second;
  if (entries_.size() >= kCapacity) entries_.clear();

  // The style lays the whole text out on one line, elides it only if its natural width (without
  // trailing spaces) is wider than the rectangle, and places the line by the whole text's height.
  // A text likely to fit is laid out whole first; one that looks too long is elided first, and
  // laid out whole only if a fallback font could make its line higher than the elided one's.
  const auto alignment = static_cast<Qt::Alignment>(key.alignment);
  const auto elideMode = static_cast<Qt::TextElideMode>(key.elideMode);
  const bool likelyFits =
      static_cast<qint64>(key.text.size()) * metrics.averageCharWidth() <= key.width;
  std::unique_ptr<QTextLayout> whole;
  std::unique_ptr<QTextLayout> shown;
  if (likelyFits) {
    whole = OneLine(key.text, font_, key.width, alignment);
    if (NaturalWidth(*whole) > key.width) {
      shown =
          OneLine(metrics.elidedText(key.text, elideMode, key.width), font_, key.width, alignment);
    }
  } else {
    QString elided = metrics.elidedText(key.text, elideMode, key.width);
    const bool elides = elided != key.text;
    shown = OneLine(elided, font_, key.width, alignment);
    // A text that fits but for its trailing spaces is not elided by the style.
    if (elides && (key.text.back().isSpace() || !AllInFont(key.text, metrics))) {
      whole = OneLine(key.text, font_, key.width, alignment);
      if (NaturalWidth(*whole) <= key.width) shown.reset();
    }
    if (!elides) std::swap(whole, shown);
  }
  const QTextLayout& heightOf = whole ? *whole : *shown;
  const QRect rect(0, 0, key.width, key.height);
  auto entry = std::make_unique<Entry>();
  entry->top = QStyle::alignedRect(Qt::LayoutDirectionAuto, alignment,
                                   heightOf.boundingRect().size().toSize(), rect)
                   .top();
  entry->layout = shown ? std::move(shown) : std::move(whole);
  return *entries_.emplace(key, std::move(entry)).first->second;
}

void CellTextCache::Draw(QPainter& painter, const QRect& rect, Qt::Alignment alignment,
                         const QString& text, Qt::TextElideMode elideMode, const QFont& font,
                         const QFontMetrics& metrics) {
  if (font != font_) {
    entries_.clear();
    font_ = font;
  }
  const Entry& entry =
      Find(Key{text, rect.width(), rect.height(), static_cast<int>(alignment), elideMode}, metrics);
  entry.layout->draw(&painter, QPointF(rect.x(), rect.y() + entry.top));
}

}  // namespace stampwright::gui
