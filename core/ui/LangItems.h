#pragma once
// One entry of a language list or menu as the language lists draw it: the spellcheck picture
// in front of languages that have a spellchecker, the language's name, and a double line under
// the last of the recently used languages.
#include <QImage>

#include <cstdint>

class QPainter;
class QRect;

// Where the drawing learns which languages have a spellchecker and gets the spellcheck picture
// (the toolbar's picture of command 800): the shell registers the spellcheck manager's and the
// toolbar's.
class ILangItemSources {
public:
  virtual ~ILangItemSources() = default;
  virtual bool HasSpellchecker(uint32_t lcid) = 0;
  virtual QImage CommandImage(int32_t command) = 0;
};
// nullptr removes it; drawing without one throws an error that names it.
void SetLangItemSources(ILangItemSources* sources);

// Fills rect with the painter's brush and draws in its pen's colour.
void DrawLangItem(QPainter& painter, uint32_t lcid, const QRect& rect, bool separator);
