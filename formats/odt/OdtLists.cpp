// OpenDocument lists: list definitions from list styles and the outline style, list items bound
// to a list and level, and the indents that list levels give their paragraphs.
#include <algorithm>

#include "document/AutoList.h"
#include "document/DocObject.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "formats/odt/OdtReader.h"

// The outermost list picks or creates the document list, and nested ones share it at a deeper
// level. Inside an open paragraph the list is queued, as paragraphs are.
void OdtReader::ReadList(const TXML& element) {
  if (InParagraph) {
    Deferred.push_back(&element);
    return;
  }
  TAutoList* remembered = CurrentList;
  ++ListDepth;
  // ListDepth is -1 outside lists, so 0 marks the outermost one.
  if (ListDepth == 0) {
    const std::string styleName = Narrow(element.Attr("text:style-name"));
    const std::string continueList = Narrow(element.Attr("text:continue-list"));
    const std::string id = Narrow(element.Attr("xml:id"));
    if (!ListsMade.empty() && element.Attr("text:continue-numbering") == u"true") {
      CurrentList = ListsMade.back();
      // Looks back from the paragraph before the open one for the nearest list with the same
      // style, or for the nearest of any style if none is named. Failing that, the latest list
      // made is continued.
      for (int32_t i = ParCountInList() - 2; i >= 0; --i) {
        const TPar* par = ParInList(i);
        TAutoList* list = par->Format[psList] > 0 ? Doc.ListOfHandle(static_cast<uint32_t>(par->Format[psList])) : nullptr;
        if (list == nullptr) continue;
        const auto info = ListInfo.find(list);
        if (styleName.empty() || (info != ListInfo.end() && info->second.StyleName == styleName)) {
          CurrentList = list;
          break;
        }
      }
    } else if (!continueList.empty()) {
      // If no list has the wanted id, there is no current list and the items are read as plain
      // paragraphs.
      CurrentList = nullptr;
      for (auto it = ListsMade.rbegin(); it != ListsMade.rend(); ++it) {
        if (ListInfo[*it].Id == continueList) {
          CurrentList = *it;
          break;
        }
      }
      // The continued list takes this element's id, so that a later list can continue from it in
      // turn.
      if (CurrentList != nullptr && !id.empty()) ListInfo[CurrentList].Id = id;
    } else {
      TAutoList* list = Doc.NewList();
      ListInfo[list] = {id, styleName};
      const WideString name = element.Attr("text:style-name");
      // Automatic styles in the content come before the common ones. If none matches, the null
      // element has no children and the list keeps the levels NewList gave it.
      const TXML* style = &ContentAutoStyles().FindChildByAttr("text:list-style", "style:name", name);
      if (style->IsNull()) style = &ContentAutoStyles().FindChildByAttr("text:outline-style", "style:name", name);
      if (style->IsNull()) style = &OfficeStyles().FindChildByAttr("text:list-style", "style:name", name);
      if (style->IsNull()) style = &OfficeStyles().FindChildByAttr("text:outline-style", "style:name", name);
      for (const auto& level : style->Children()) ReadLevel(*level, *list);
      ListsMade.push_back(list);
      CurrentList = list;
    }
  }
  ReadElements(element);
  --ListDepth;
  CurrentList = remembered;
}

// NumberedItem holds for one paragraph: BindParagraphToList clears it, so the first paragraph of
// an item gets the number and later ones only the indent. HeaderItem lasts through nested items
// and is restored at the end.
void OdtReader::ReadListItem(const TXML& element, bool header) {
  const bool savedHeader = HeaderItem;
  if (header) HeaderItem = true;
  if (CurrentList != nullptr && ListDepth >= 0 && ListDepth <= 8) {
    NumberedItem = true;
    ReadElements(element);
    NumberedItem = false;
  } else {
    ReadElements(element);
  }
  HeaderItem = savedHeader;
}

// Fills one of the nine levels. The text style is applied first and the element's own properties
// after it, so the latter win where both set a slot.
void OdtReader::ReadLevel(const TXML& element, TAutoList& list) {
  const std::string_view kind = element.Name;
  const bool bullet = kind == "text:list-level-style-bullet";
  const bool image = kind == "text:list-level-style-image";
  const bool number = kind == "text:list-level-style-number" || kind == "text:outline-level-style";
  if (!bullet && !image && !number) return;
  const int32_t n = ParseInt(element.Attr("text:level"), 1);
  if (n < 1 || n > 9) return;
  const int32_t index = n - 1;
  TListLevel& level = list.Levels[index];

  if (element.HasAttr("text:style-name")) {
    const WideString name = element.Attr("text:style-name");
    const TStyle* style = nullptr;
    if (const int32_t found = FindStyle(AutoTextStyles, true, name); found >= 0) style = AutoTextStyles[found];
    else if (const int32_t common = FindStyle(CommonTextStyles, false, name); common >= 0) style = CommonTextStyles[common];
    if (style != nullptr) {
      level.ParFormat = style->ParFormat;
      // The text style's place in its own list is no paragraph style of the document.
      level.ParFormat[psStyle] = kUndefined;
      level.CharFormat = style->CharFormat;
      if (level.CharFormat[csColor] != kUndefined && level.CharFormat[csHighlight] != kUndefined)
        level.CharFormat[csColor] = kUndefined;
    }
  }
  if (bullet) {
    if (element.HasAttr("text:bullet-char")) level.LevelText = element.Attr("text:bullet-char");
    level.NumberFormat = nfBullet;
  } else if (image) {
    if (element.HasAttr("xlink:href")) {
      if (TDocPicture* picture = LoadPicture(element.Attr("xlink:href"))) {
        level.BulletPicture = picture;
        const int32_t height = Doc.TwipsToDev(picture->Height);
        // Finds the smallest size whose font height reaches the picture's. At i = 10 the size is
        // 20, and the height is measured for 20 * 85 / 100 = 17. If none is tall enough, 4000
        // remains.
        for (int32_t i = 2; i <= 2000; ++i) {
          level.CharFormat[csSize] = 2 * i;
          if (Doc.FontHeight(2 * i * 85 / 100) >= height) break;
        }
      }
    }
    level.LevelText = u"\uF0B7";
    level.NumberFormat = nfBullet;
  } else {
    const WideString format = element.Attr("style:num-format");
    level.LevelText.clear();
    if (!format.empty()) {
      level.NumberFormat = format[0] == u'a'   ? nfLowerLetter
                           : format[0] == u'A' ? nfUpperLetter
                           : format[0] == u'i' ? nfLowerRoman
                           : format[0] == u'I' ? nfUpperRoman
                                               : nfArabic;
      // A character whose code is the level's index marks where that level's number goes.
      level.LevelText += static_cast<char16_t>(index);
    } else {
      level.NumberFormat = nfNone;
    }
    if (index > 0 && element.HasAttr("text:display-levels")) {
      const int32_t shown = ParseInt(element.Attr("text:display-levels"), 1);
      // Puts the higher levels in front. For index 2 with three levels shown, k runs over 1 and 0,
      // giving the codes 0, 1 and 2 with dots between; prefix and suffix are then added around
      // them.
      for (int32_t k = index - 1; k >= std::max(0, index - shown + 1); --k)
        level.LevelText = WideString(1, static_cast<char16_t>(k)) + u"." + level.LevelText;
    }
    level.LevelText = element.Attr("style:num-prefix") + level.LevelText + element.Attr("style:num-suffix");
    level.StartValue = std::clamp(ParseInt(element.Attr("text:start-value"), 1), 0, 32767);
  }
  ApplyProperties(element.FindChild("style:text-properties"), &level.ParFormat, &level.CharFormat);
  ReadLevelPosition(element.FindChild("style:list-level-properties"), level, index);
}

// In label-alignment mode the level's indents replace those of the paragraph. In the other mode
// they are added up here and marked as additive for BindParagraphToList.
void OdtReader::ReadLevelPosition(const TXML& properties, TListLevel& level, int32_t) {
  if (properties.Attr("text:list-level-position-and-space-mode") == u"label-alignment") {
    const TXML& alignment = properties.FindChild("style:list-level-label-alignment");
    const WideString follow = alignment.Attr("text:label-followed-by");
    if (follow == u"nothing") level.Follow = lfNothing;
    else if (follow == u"space") level.Follow = lfSpace;
    const WideString align = alignment.Attr("text:label-alignment");
    if (align == u"center") level.Alignment = 1;
    else if (align == u"right") level.Alignment = 2;
    if (alignment.HasAttr("fo:margin-left")) level.ParFormat[psLeftIndent] = LengthToTwips(alignment.Attr("fo:margin-left"));
    if (alignment.HasAttr("fo:text-indent")) level.ParFormat[psFirstIndent] = LengthToTwips(alignment.Attr("fo:text-indent"));
    return;
  }
  int32_t a = 0;
  // Label width and distance count only for labels aligned to the end. With 360 before and a width
  // of 240, such a label gives an indent of 600, and others give 360.
  if (properties.Attr("fo:text-align") == u"end") {
    if (properties.HasAttr("text:min-label-width")) a += LengthToTwips(properties.Attr("text:min-label-width"));
    if (properties.HasAttr("text:min-label-distance")) a += LengthToTwips(properties.Attr("text:min-label-distance"));
  }
  const int32_t c = properties.HasAttr("text:space-before") ? LengthToTwips(properties.Attr("text:space-before")) : 0;
  if (a != 0 || c != 0) {
    level.ParFormat[psLeftIndent] = a + c;
    // Remembered by address, so the level must stay where it is; a copy would not be recognised as
    // additive.
    AdditiveLevels.insert(&level);
  }
  if (level.ParFormat[psLeftIndent] != kUndefined) level.Follow = lfSpace;
  else level.Follow = level.LevelText.empty() || level.LevelText.back() == u' ' ? lfNothing : lfSpace;
}

// Changes the caller's format only; ReadParagraph stores it. The style is consulted just for
// whether it sets a left indent of its own.
void OdtReader::BindParagraphToList(TParFormat& format, const TStyle& style) {
  if (CurrentList == nullptr || ListDepth < 0 || ListDepth > 8) {
    NumberedItem = false;
    return;
  }
  const TListLevel& level = CurrentList->Levels[std::min(ListDepth, 8)];
  const bool additive = AdditiveLevels.count(&level) > 0;
  // Looks at what the style itself sets, not at its resolved format, so an inherited indent does
  // not hold back the list's.
  const bool ownIndent = style.ParFormat[psLeftIndent] != kUndefined;
  if (NumberedItem) {
    // A header item takes the indents without a list, and so gets no number.
    if (!HeaderItem) {
      format[psList] = static_cast<int32_t>(CurrentList->Handle);
      format[psListLevel] = std::min(ListDepth, 8);
    }
    // An additive level goes on top of the paragraph's indent: 200 from the style and 360 from the
    // level make 560.
    if (additive) {
      if (level.ParFormat[psLeftIndent] != kUndefined)
        format[psLeftIndent] = (format[psLeftIndent] == kUndefined ? 0 : format[psLeftIndent]) + level.ParFormat[psLeftIndent];
    } else if (!ownIndent) {
      if (level.ParFormat[psLeftIndent] != kUndefined) format[psLeftIndent] = level.ParFormat[psLeftIndent];
      if (level.ParFormat[psFirstIndent] != kUndefined) format[psFirstIndent] = level.ParFormat[psFirstIndent];
    }
    NumberedItem = false;
  } else {
    // Later paragraphs of an item line up with its text but take neither the list nor its
    // first-line indent.
    if (additive) {
      if (level.ParFormat[psLeftIndent] != kUndefined)
        format[psLeftIndent] = (format[psLeftIndent] == kUndefined ? 0 : format[psLeftIndent]) + level.ParFormat[psLeftIndent];
    } else if (!ownIndent && level.ParFormat[psLeftIndent] != kUndefined) {
      format[psLeftIndent] = level.ParFormat[psLeftIndent];
    }
  }
}

// Turns the outline style into a list and ties heading styles to it. The document's styles must be
// loaded before this, and paragraphs read after it, because they copy the resolved formats changed
// here.
void OdtReader::ReadOutlineStyle() {
  const TXML& outline = OfficeStyles().FindChild("text:outline-style");
  if (outline.IsNull()) return;
  TAutoList* list = Doc.NewList();
  OutlineList = list;
  for (const auto& level : outline.Children())
    if (level->Name == "text:outline-level-style") ReadLevel(*level, *list);
  TStyleList& styles = Doc.Styles();
  for (int32_t i = 0; i < styles.Count(); ++i) {
    TStyle& style = *styles[i];
    const int32_t outlineLevel = style.ParFormat[psOutlineLevel];
    if (outlineLevel == kUndefined || outlineLevel < 0 || outlineLevel >= 9) continue;
    // Both formats are set: paragraphs copy the resolved one, while the other holds the style's
    // own settings.
    style.ParFormat[psList] = style.ResolvedParFormat[psList] = static_cast<int32_t>(list->Handle);
    style.ParFormat[psListLevel] = style.ResolvedParFormat[psListLevel] = outlineLevel;
    const TListLevel& level = list->Levels[outlineLevel];
    // Indents go into the resolved format only. In the style's own format they would look like its
    // own indent to BindParagraphToList and block those of an ordinary list.
    if (level.ParFormat[psLeftIndent] != kUndefined) style.ResolvedParFormat[psLeftIndent] = level.ParFormat[psLeftIndent];
    if (level.ParFormat[psFirstIndent] != kUndefined) style.ResolvedParFormat[psFirstIndent] = level.ParFormat[psFirstIndent];
  }
}
