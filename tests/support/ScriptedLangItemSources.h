#pragma once
// What the language items draw from, as a test sets it: the languages that have a
// spellchecker, and a command picture of a green square on a magenta see-through ground (or
// none). Whether messages were held back while a spellchecker was asked about is recorded.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <set>

#include "core/Messages.h"
#include "core/ui/LangItems.h"

namespace testsupport {

class TScriptedLangItemSources final : public ILangItemSources {
public:
  std::set<uint32_t> Spellcheckers;
  bool Pictures = true;
  bool SuppressedWhileAsked = false;
  int32_t AskedCommand = 0;

  bool HasSpellchecker(uint32_t lcid) override {
    SuppressedWhileAsked = MessagesSuppressed;
    return Spellcheckers.count(lcid) > 0;
  }
  QImage CommandImage(int32_t command) override {
    AskedCommand = command;
    if (!Pictures) return QImage();
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 255));
    QPainter(&image).fillRect(2, 2, 12, 12, QColor(0, 160, 0));
    return image;
  }
};

}  // namespace testsupport
