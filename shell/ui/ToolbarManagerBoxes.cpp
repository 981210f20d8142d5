// The toolbar boxes of the manager: zoom, style, outline level, font, font size and underline
// style; their items, how they follow the selection, what they run and their previews.
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>

#include <algorithm>

#include "core/Colors.h"
#include "core/Drawing.h"
#include "core/FontManager.h"
#include "core/FormatSlots.h"
#include "core/Messages.h"
#include "core/MeasureUnits.h"
#include "core/OptionBlocks.h"
#include "core/Options.h"
#include "core/StringList.h"
#include "core/ui/AdvComboBox.h"
#include "core/ui/WideControls.h"
#include "document/Doc.h"
#include "document/StyleList.h"
#include "platform/ui/QtCanvas.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "platform/FontSystem.h"
#include "shell/toolbars/ToolbarBoxes.h"
#include "shell/toolbars/ToolbarStates.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

// The underline kinds of the underline box, in order.
constexpr int32_t kManagerUnderlineKinds[] = {0, 2, 1, 3, 6, 4, 20, 7, 23, 39, 55, 9, 25, 10, 26, 11, 27, 43};
constexpr int kBoxHeight = 22;
// The same role that addItem gives its data argument by default, so the values FillBoxItems passes
// with the items are read back here. A different role would need every addItem call to change too.
constexpr int kItemObjectRole = Qt::UserRole;

// Underline samples in place of the items' texts.
class TUnderlineItemDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The base class paints the background and the selection, and the sample goes on top, 4 scaled
  // pixels in from each side. The items' text is a single blank, so no letters show beneath the
  // line.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    plain.text.clear();
    QStyledItemDelegate::paint(painter, plain, index);
    ::PaintUnderlineSample(*painter, option.rect.adjusted(ScaleToScreenDpi(4), 0, -ScaleToScreenDpi(4), 0),
                         index.data(kItemObjectRole).toInt(), option.palette.color(QPalette::Text));
  }
};

// The delegate paints only the open list, so the closed box needs its own drawing of the current
// item's underline sample.
class TUnderlineBox : public TAdvComboBox {
public:
  using TAdvComboBox::TAdvComboBox;

protected:
  void paintEvent(QPaintEvent* event) override {
    TAdvComboBox::paintEvent(event);
    // With no current item, as when the selection mixes underline kinds, the box stays empty.
    if (currentIndex() < 0) return;
    QPainter painter(this);
    // The right inset leaves room for the arrow, taken to be about as wide as the box is high: a
    // box 22 high gives up 24 pixels on the right and keeps a sample area 16 high.
    const QRect area = rect().adjusted(4, 3, -(height() + 2), -3);
    PaintUnderlineSample(painter, area, currentData(kItemObjectRole).toInt(),
                                                 palette().color(QPalette::Text));
  }
};

// Shows a value without running a command. Setting the edit text does not move the current index,
// so an editable box may show "130%" while its index still names another item; BoxClick therefore
// compares the two texts before it trusts the index.
void SetBoxText(TAdvComboBox& box, const QString& text) {
  if (box.isEditable()) {
    if (box.currentText() != text) {
      box.setEditText(text);
      // The start of the text shows when the box is narrower.
      box.lineEdit()->setCursorPosition(0);
    }
  } else {
    // A text that is not in the list gives -1, which leaves the box with nothing selected.
    const int index = box.findText(text);
    if (box.currentIndex() != index) box.setCurrentIndex(index);
  }
}

// Selects by the value stored with an item, not by its text. In the outline level box 2 selects
// "Level 3" and 9 selects "Body text"; kUndefined, or a value the list does not have, clears the
// selection.
void SelectObject(TAdvComboBox& box, int32_t object) {
  const int index = object == kUndefined ? -1 : box.findData(object, kItemObjectRole);
  if (box.currentIndex() != index) box.setCurrentIndex(index);
}

}  // namespace

int32_t TToolbarManager::ToolbarBoxWidth(int32_t command, int32_t width) {
  if (command != 206100) return width;
  // An editable box shows its text in a line edit between the frame and the arrow.
  TAdvComboBox probe;
  // The probe is never shown; it only lends its font, style and editable layout to the
  // measurement.
  probe.setEditable(true);
  QStyleOptionComboBox option;
  option.initFrom(&probe);
  option.editable = true;
  const int text = probe.fontMetrics().horizontalAdvance(QStringLiteral("500%"));
  // The line edit's side margins and the caret.
  const QSize contents(text + 8, probe.fontMetrics().height());
  // The measured width can only widen the box: if the scaled width is 60 and the style needs 72
  // the result is 72, and if it needs 55 the result stays 60.
  return std::max(width, probe.style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, &probe).width());
}

// Builds one box in a row. The command must be one that ToolbarBoxKind knows, as its answer is
// dereferenced at once. The panel is a child of the row and the box a child of the panel, so both
// go when the row is deleted. The items are filled before the preview is made, because the
// preview's height can depend on their count.
TToolbarBoxPanel* TToolbarManager::MakeBox(TToolbarRowWidget& row, const TToolbarControl& control) {
  const int32_t command = control.Command;
  const TToolbarBoxKind& kind = *ToolbarBoxKind(command);
  auto* panel = new TToolbarBoxPanel(command, &row);
  panel->setGeometry(control.Left, 0, control.Width, row.height());
  TAdvComboBox* box = command == 212400 ? new TUnderlineBox(panel) : new TAdvComboBox(panel);
  panel->Box = box;
  box->setObjectName(QStringLiteral("Box%1").arg(command));
  // This has to come before lineEdit() is asked for below: a box that is not editable has no line
  // edit, and then Enter is not connected.
  box->setEditable(kind.Editable);
  // Typed text must not become a list item: the items carry data that BoxClick relies on, and
  // RefreshBox checks the zoom box's item count.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMaxVisibleItems(25);
  box->DropWidthMargin = ScaleToScreenDpi(kind.ExtraListWidth);
  box->setGeometry(ScaleToScreenDpi(5), (row.height() - kBoxHeight) / 2, ToolbarBoxWidth(command, ScaleToScreenDpi(kind.Width)),
                   kBoxHeight);
  // The hint names the key of the command that opens the box.
  box->setToolTip(HintOf(command));
  if (command == 212400) box->setItemDelegate(new TUnderlineItemDelegate(box));
  FillBoxItems(*panel);
  // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
  // showing a new state does not run the command. Enter in the line edit leads to the same
  // BoxClick, which tells typed text from a chosen item.
  connect(box, &QComboBox::activated, this, [this, panel] { BoxClick(*panel); });
  if (QLineEdit* edit = box->lineEdit()) {
    connect(edit, &QLineEdit::returnPressed, this, [this, panel] { BoxClick(*panel); });
  }
  // Previews beside the open list of the style, font and size boxes.
  if (Settings.ComboBoxHints && (command == 209050 || command == 212100 || command == 212200)) {
    // Starting sizes of the previews. The size box's height of 0 means as high as its open list,
    // at most 25 rows like the list itself: 16 items of 18 pixels give 16 * 18 + 4 = 292. An empty
    // list would give 4, which is raised to 30 below.
    const QSize size = command == 209050 ? QSize(200, 30) : command == 212100 ? QSize(230, 50) : QSize(120, 0);
    const int height = size.height() > 0 ? size.height()
                                         : std::min(25, box->count()) * box->view()->sizeHintForRow(0) + 4;
    auto* hint = new TComboBoxHint(box, size.width(), std::max(height, 30),
                                   [this, command](QPainter& painter, TComboBoxHint* shown, int index) {
                                     PaintBoxPreview(command, painter, *shown, index);
                                   });
    hint->OnMeasureHint = [this, command, hint](int index) { return BoxPreviewSize(command, *hint->Combo, index, hint->font()); };
  }
  // Taken after the preview is created, so that a close handler already in place is kept and
  // called first. It may be empty, hence the test before the call.
  const auto closedWithHint = box->OnCloseUp;
  box->OnCloseUp = [this, closedWithHint](TAdvComboBox* closed) {
    if (closedWithHint) closedWithHint(closed);
    if (closed->IgnoreNextSelChange && !PopupOpening) FHost.FocusDocument();
  };
  // Lets eventFilter see the box's keys, for Esc.
  box->installEventFilter(this);
  return panel;
}

// Rebuilds the items and leaves the box with nothing selected and no text, so a caller that wants
// the current value shown has to set it afterwards. Signals are blocked meanwhile. Each case
// decides what an item's data means, and BoxClick, RefreshBox and the previews read it in that
// sense.
void TToolbarManager::FillBoxItems(TToolbarBoxPanel& panel) {
  TAdvComboBox& box = *panel.Box;
  const QSignalBlocker blocker(&box);
  box.clear();
  ICommandStateSource& state = CommandManager().StateSource();
  TDoc* doc = state.ActiveDoc();
  switch (panel.Tag()) {
    case 206100:
      for (const TZoomBoxItem& item : ZoomBoxItems(doc ? state.ViewMode(*doc) : 0))
        box.addItem(ToolbarText(item.Text), item.Record);
      break;
    case 209050:
      if (doc) {
        TStringList names;
        doc->Styles().GetDisplayNames(names);
        std::vector<std::pair<QString, int>> sorted;
        // The list's object slot holds the style's index as a number, not a pointer. It is kept
        // beside the name because sorting separates an item's position from the style's index.
        for (int i = 0; i < names.Count(); ++i)
          sorted.emplace_back(ToolbarText(names[i]), static_cast<int>(reinterpret_cast<intptr_t>(names.Object(i))));
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
        for (const auto& [name, index] : sorted) box.addItem(name, index);
      }
      break;
    case 209150:
      // The stored values are those of paragraph slot 15: 0 to 8 for levels 1 to 9, and 9 for body
      // text.
      box.addItem(QStringLiteral("Body text"), 9);
      for (int level = 1; level <= 9; ++level) box.addItem(QStringLiteral("Level %1").arg(level), level - 1);
      break;
    case 212100:
      if (FontManager) {
        TStringList names;
        FontManager->GetFontNames(names);
        for (int i = 0; i < names.Count(); ++i) box.addItem(QString::fromStdString(names[i]));
      }
      break;
    case 212200: {
      // Sizes are in half points, so 24 stands for 12 points. An empty list in the options falls
      // back to the built-in sizes.
      const std::vector<int32_t>& sizes =
          Options().General.FontSizes.empty() ? kBuiltinFontSizes : Options().General.FontSizes;
      for (int32_t halfPoints : sizes) box.addItem(ToolbarText(HalfPointsText(halfPoints)), halfPoints);
      break;
    }
    case 212400:
      // The blank only makes the item exist; its look comes from the kind in its data.
      for (int32_t kind : kManagerUnderlineKinds) box.addItem(QStringLiteral(" "), kind);
      break;
    default: break;
  }
  // A combo box selects its first item by itself when an empty list is filled. Without this reset
  // the box would show that item as if it were the selection's value.
  box.setCurrentIndex(-1);
  if (box.isEditable()) box.setEditText(QString());
}

// Shows the value at the selection, or the Format Brush's while the brush is on and holds one for
// this command. Slots start undefined and stay so without a document, which leaves the box empty.
void TToolbarManager::RefreshBox(TToolbarBoxPanel& panel) {
  TAdvComboBox& box = *panel.Box;
  const int32_t command = panel.Tag();
  // Text being typed or a list being browsed must not be overwritten by a state refresh.
  if (box.hasFocus() || box.view()->isVisible()) return;
  ICommandStateSource& state = CommandManager().StateSource();
  TDoc* doc = state.ActiveDoc();
  int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
  FillUndefined(charSlots, kCharFormatSlotCount);
  FillUndefined(parSlots, kParaFormatSlotCount);
  const bool brushMode = state.MouseMode() == 2;
  bool fromBrush = brushMode && IsBrushCommand(command) && state.ReadFormatBrush(command, charSlots, parSlots);
  if (!fromBrush && doc) state.ReadAttributes(*doc, charSlots, parSlots);
  // The style, font and size boxes stay empty when the caret stands on a row end alone, even
  // though attributes were read.
  const bool usable = doc && !state.CaretOnRowEndAlone(*doc);
  const QSignalBlocker blocker(&box);
  switch (command) {
    case 206100: {
      if (!doc) {
        SetBoxText(box, QString());
        break;
      }
      const int viewMode = state.ViewMode(*doc);
      // The zoom list has 9 fixed items and more for some views: 13 in all for view mode 0, 10 for
      // mode 1 and 9 for the others. A different count means that the view has changed since the
      // list was filled. The numbers have to agree with ZoomBoxItems, or every refresh would fill
      // the list again.
      const int fitItems = viewMode == 0 ? 4 : viewMode == 1 ? 1 : 0;
      if (box.count() != 9 + fitItems) FillBoxItems(panel);
      SetBoxText(box, QStringLiteral("%1%").arg(state.ZoomPercent(*doc)));
      break;
    }
    case 209050: {
      // Item data are indexes into the style list, so a changed list makes them stale. BoxPreview
      // and BoxClick hold back while the flag is set.
      if (FHost.StyleListChanged()) FillBoxItems(panel);
      QString name;
      const int32_t style = parSlots[14];
      if (brushMode) {
        // The brush's style name, while the document has that style.
        const AnsiString brushStyle = FHost.BrushStyleName();
        for (int32_t i = 0; doc && !brushStyle.empty() && i < doc->Styles().Count(); ++i)
          if (doc->Styles()[i]->DisplayName == brushStyle) name = ToolbarText(brushStyle);
      } else if (usable && style != kUndefined && doc->Styles().IsValidIndex(style)) {
        name = ToolbarText(doc->Styles()[style]->DisplayName);
      }
      SetBoxText(box, name);
      break;
    }
    case 209150: SelectObject(box, doc ? parSlots[15] : kUndefined); break;
    case 212100: {
      QString name;
      // An index into FontManager's fonts, checked against the count before use; kUndefined stands
      // for no single font and empties the box.
      const int32_t font = charSlots[0];
      if ((usable || fromBrush) && font != kUndefined && FontManager && font >= 0 && font < FontManager->FontCount())
        name = QString::fromStdString(FontManager->Font(font).Name);
      SetBoxText(box, name);
      break;
    }
    case 212200: {
      QString text;
      if ((usable || fromBrush) && charSlots[1] != kUndefined) text = ToolbarText(HalfPointsText(charSlots[1]));
      SetBoxText(box, text);
      break;
    }
    case 212400: SelectObject(box, doc || fromBrush ? charSlots[6] : kUndefined); break;
    default: break;
  }
  // Done after the switch because the look depends on whether the box now has text; an underline
  // item's blank counts as text. The colours start from the application's palette, so leaving
  // brush mode restores the normal ones.
  if (IsBrushCommand(command)) {
    QPalette palette = box.palette();
    const TBrushBoxLook look = BrushBoxLook(brushMode, box.currentText().isEmpty());
    QColor base = QApplication::palette().color(QPalette::Base), text = QApplication::palette().color(QPalette::Text);
    if (look == TBrushBoxLook::Set) {
      base = Qt::red;
      text = Qt::white;
    } else if (look == TBrushBoxLook::Empty) {
      base = Qt::cyan;
    }
    // The palette is set only when a colour differs, which spares a repaint at each refresh.
    if (palette.color(QPalette::Base) != base || palette.color(QPalette::Text) != text) {
      palette.setColor(QPalette::Base, base);
      palette.setColor(QPalette::Text, text);
      box.setPalette(palette);
    }
  }
}

// Works out text and font for one list item; BoxPreviewSize and PaintBoxPreview both call it, so
// measuring and drawing agree. Shown is set only at the end, so every early return means no
// preview.
TToolbarManager::TBoxPreview TToolbarManager::BoxPreview(int32_t command, const TAdvComboBox& box, int itemIndex,
                                                         const QFont& baseFont) {
  TBoxPreview preview;
  if (itemIndex < 0 || itemIndex >= box.count()) return preview;
  if (command == 209050 && FHost.StyleListChanged()) return preview;
  ICommandStateSource& state = CommandManager().StateSource();
  TDoc* doc = state.ActiveDoc();
  int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
  FillUndefined(charSlots, kCharFormatSlotCount);
  FillUndefined(parSlots, kParaFormatSlotCount);
  if (!(state.MouseMode() == 2 && state.ReadFormatBrush(command, charSlots, parSlots)) && doc)
    state.ReadAttributes(*doc, charSlots, parSlots);
  const auto fontName = [](int32_t font) {
    return FontManager && font >= 0 && font < FontManager->FontCount() ? QString::fromStdString(FontManager->Font(font).Name)
                                                                       : QString();
  };
  QFont& font = preview.Font;
  font = baseFont;
  // Slots 2, 3 and 6 hold bold, italic and underline. An undefined value counts as off, and any
  // underline kind other than 0 gives a plain underline.
  const auto applyFlags = [&font](const int32_t* values) {
    font.setBold(values[2] != kUndefined && values[2] != 0);
    font.setItalic(values[3] != kUndefined && values[3] != 0);
    font.setUnderline(values[6] != kUndefined && values[6] != 0);
  };
  switch (command) {
    case 209050: {
      // The style's name, and its key, in the style's own character format.
      const int32_t index = box.itemData(itemIndex, kItemObjectRole).toInt();
      if (!doc || !doc->Styles().IsValidIndex(index)) return preview;
      const TStyle& style = *doc->Styles()[index];
      const TCharFormat& format = style.ResolvedCharFormat;
      if (const QString family = fontName(format[0]); !family.isEmpty()) font.setFamily(family);
      // Capped at 72 half points, which is 36 points: a style of 24 half points shows at 12
      // points, one of 96 at 36.
      if (format[1] != kUndefined && format[1] > 0) font.setPointSizeF(std::min(format[1], 72) / 2.0);
      applyFlags(format.Slots);
      preview.Text = ToolbarText(StylePreviewText(style.DisplayName, style.HotKey));
      preview.Left = 10;
      // Points into the document's style list, so it must be used at once and not kept.
      preview.Style = &style;
      break;
    }
    case 212100: {
      const QString name = box.itemText(itemIndex);
      font.setFamily(name);
      // Without a selection (or a word at the caret to format) the font's name, with its key.
      bool symbol = false;
      if (FontManager)
        if (const int32_t family = FontManager->IndexOfFamily(name.toStdString()); family >= 0)
          symbol = FontManager->Family(family).Charset == kSymbolCharset;
      const AnsiString named = FontPreviewName(name.toStdString(), symbol, Settings.ShowHotKeys, HotKeyManager());
      const WideString shown = FontPreviewText(doc, Options().Edit.FmtWithoutSel, QStringToWide(QString::fromStdString(named)));
      preview.Text = QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size()));
      // Small sizes are shown at 16 points to stay readable, large ones up to 72: 24 half points
      // give 16 points, 40 give 20 and 200 give 72.
      font.setPointSizeF(charSlots[1] != kUndefined && charSlots[1] > 33 ? std::min(charSlots[1], 144) / 2.0 : 16);
      applyFlags(charSlots);
      break;
    }
    case 212200: {
      if (const QString family = fontName(charSlots[0]); !family.isEmpty()) font.setFamily(family);
      const int32_t halfPoints = box.itemData(itemIndex, kItemObjectRole).toInt();
      // The item's own size, not the selection's, capped at 72 points: 240 half points would be
      // 120 and are drawn at 72.
      font.setPointSizeF(std::min(72.0, halfPoints / 2.0));
      applyFlags(charSlots);
      preview.Text = ToolbarText(SizePreviewText(halfPoints, Settings.ShowHotKeys, HotKeyManager()));
      break;
    }
    default: return preview;
  }
  preview.Shown = true;
  return preview;
}

QSize TToolbarManager::BoxPreviewSize(int32_t command, const TAdvComboBox& box, int itemIndex, const QFont& baseFont) {
  const TBoxPreview preview = BoxPreview(command, box, itemIndex, baseFont);
  // An invalid size tells that there is nothing to show.
  if (!preview.Shown) return {};
  // Room for the text and 10 pixels on every side of it; the size box's preview only widens.
  if (preview.Style) {
    const TStyle& style = *preview.Style;
    // Without a canvas the call serves only for its measurements; PaintBoxPreview makes the same
    // call with one to draw.
    const auto [width, height] = StylePreviewLine(style, StylePreviewText(style.DisplayName, style.HotKey), nullptr, TRect{},
                                                  static_cast<int32_t>(SchemeTextColor()));
    return {width + 20, height + 20};
  }
  const QFontMetrics metrics(preview.Font);
  const int width = metrics.horizontalAdvance(preview.Text) + 20;
  return {width, command == 212200 ? 0 : metrics.height() + 20};
}

void TToolbarManager::PaintBoxPreview(int32_t command, QPainter& painter, TComboBoxHint& hint, int itemIndex) {
  const TBoxPreview preview = BoxPreview(command, *hint.Combo, itemIndex, painter.font());
  if (!preview.Shown) return;
  if (preview.Style) {
    // The style's name as a line of a document in the style's format, on the page colour.
    TQtCanvas canvas(painter, false);
    const TStyle& style = *preview.Style;
    StylePreviewLine(style, StylePreviewText(style.DisplayName, style.HotKey), &canvas,
                     TRect{1, 0, hint.width() - 1, hint.height() - 1}, static_cast<int32_t>(SchemeTextColor()));
    return;
  }
  painter.setFont(preview.Font);
  const QFontMetrics metrics(preview.Font);
  const QRect area = hint.rect().adjusted(1, 0, -1, -1);
  // Shortened from its end while it and 20 pixels do not fit the window, which grows only to the
  // screen's right edge.
  const QString text = metrics.elidedText(preview.Text, Qt::ElideRight, std::max(area.width() - 20, 10));
  // Never the format's own colour: the scheme's text colour on its page colour.
  const uint32_t color = SchemeTextColor();
  // The lowest byte is red and the third is blue, so 0x0000FF becomes pure red.
  const QColor ink(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  painter.setPen(ink);
  if (preview.Left > 0)
    painter.drawText(area.adjusted(preview.Left, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
  else
    painter.drawText(area, Qt::AlignCenter, text);
}

// Runs the command for what the box holds. Ready is off meanwhile, so a signal arriving during a
// warning or the command returns at once. Cases must leave by break, not return, or Ready would
// stay off and the boxes would stop responding.
void TToolbarManager::BoxClick(TToolbarBoxPanel& panel) {
  if (!Ready) return;
  Ready = false;
  TAdvComboBox& box = *panel.Box;
  const int32_t command = panel.Tag();
  ICommandStateSource& state = CommandManager().StateSource();
  const QString text = box.currentText();
  // An item chosen from the list, rather than text typed.
  const bool chosen = box.currentIndex() >= 0 && box.itemText(box.currentIndex()) == text;
  const auto warn = [](const std::string& message) { ShowWarningMsg(message); };
  switch (command) {
    case 206100: {
      if (chosen) {
        // The record packs two numbers: the low 16 bits and, above them, one byte. 0x20064 gives
        // 100 and 2. Typed text has no second number and passes 0.
        const int32_t record = box.currentData(kItemObjectRole).toInt();
        RunBoxCommand(command, TZoomRecord{static_cast<int16_t>(record & 0xFFFF), static_cast<uint8_t>(record >> 16)});
        break;
      }
      const TBoxEntry entry = ZoomBoxEntry(QStringToWide(text));
      if (entry.Action == TBoxEntry::Warn) warn(entry.Warning);
      if (entry.Action == TBoxEntry::Run) RunBoxCommand(command, TZoomRecord{static_cast<int16_t>(entry.Value), 0});
      break;
    }
    case 209050:
      if (!FHost.StyleListChanged()) RunBoxCommand(command, AnsiString(text.toLatin1().toStdString()));
      break;
    case 209150:
      // Without a selected item there is no level to apply, so nothing runs.
      if (box.currentIndex() >= 0) RunBoxCommand(command, static_cast<int32_t>(box.currentData(kItemObjectRole).toInt()));
      break;
    case 212100: RunBoxCommand(command, AnsiString(text.toStdString())); break;
    case 212200: {
      // The attributes are read only to tell SizeBoxEntry whether the selection has no single
      // size.
      int32_t charSlots[kCharFormatSlotCount], parSlots[kParaFormatSlotCount];
      FillUndefined(charSlots, kCharFormatSlotCount);
      FillUndefined(parSlots, kParaFormatSlotCount);
      if (TDoc* doc = state.ActiveDoc()) state.ReadAttributes(*doc, charSlots, parSlots);
      const TBoxEntry entry =
          SizeBoxEntry(QStringToWide(text), state.MouseMode() == 2, charSlots[1] == kUndefined, u'.');
      if (entry.Action == TBoxEntry::Warn) warn(entry.Warning);
      if (entry.Action == TBoxEntry::Run) RunBoxCommand(command, entry.Value);
      break;
    }
    case 212400:
      // With no item selected the command still runs, with -1 as its kind.
      RunBoxCommand(command, static_cast<int32_t>(box.currentIndex() >= 0 ? box.currentData(kItemObjectRole).toInt() : -1));
      break;
    default: break;
  }
  // The order matters: RefreshBox skips a box that has the focus, so the focus leaves first and
  // the state update then replaces typed text with the value really in force.
  FHost.FocusDocument();
  Ready = true;
  FHost.UpdateCommandStates();
}

// The data's type has to suit the command: a zoom record for the zoom box, a string for style and
// font, a 32-bit number for the others.
void TToolbarManager::RunBoxCommand(int32_t command, const TCommandData& data) {
  FDispatcher.ExecuteCommandWithData(command, data);
}

bool TToolbarManager::eventFilter(QObject* watched, QEvent* event) {
  // The rows follow the main window's width.
  if (watched == &FArea) {
    // A build put off while the window was hidden runs at the first show or resize that finds the
    // area visible. Otherwise only a resize to a new width rebuilds: a change of height alone does
    // not, nor does anything before the first build, while FBuiltWidth is still -1.
    if (FBuildWhenShown ? (event->type() == QEvent::Show || event->type() == QEvent::Resize) && FArea.isVisible()
                        : event->type() == QEvent::Resize && ShownAreaWidth(FArea) != FBuiltWidth && FBuiltWidth >= 0)
      BuildToolbars();
    return QObject::eventFilter(watched, event);
  }
  // Esc in a box gives the focus back to the document.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
      qobject_cast<TAdvComboBox*>(watched)) {
    // While a pop-up is opening the focus stays where it is, as when a list closes. Esc is
    // consumed either way.
    if (!PopupOpening) FHost.FocusDocument();
    return true;
  }
  return QObject::eventFilter(watched, event);
}
