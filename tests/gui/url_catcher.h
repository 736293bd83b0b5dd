#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Takes the addresses handed to the desktop instead of opening a browser or mail program:
// QDesktopServices::setUrlHandler(scheme, &catcher, "open").
class UrlCatcher : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> urls;
 public slots:
  void open(const QUrl& url) { urls << url; }
};
