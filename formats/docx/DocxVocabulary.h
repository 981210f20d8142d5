#pragma once
// The vocabulary that the DOCX reader and writer share: the WordprocessingML element and value
// names the reader recognises, the tables that map DOCX values to the model's codes, colours,
// the content types and the relationship types of the package.
//
// Names compare byte-wise and case-sensitively; "w:P" and "Center" are not recognised.
#include <cstdint>
#include <string>
#include <string_view>

#include "document/ParFormat.h"

// Positions in DocxElementNames; 0 is an unrecognised element.
enum TDocxElement : int {
  deUnknown, deAutoHyphenation, deB, deBookmarkEnd, deBookmarkStart, deBr, deCaps, deCol, deColor, deCols,
  deContextualSpacing, deDefaultTabStop, deDoNotHyphenateCaps, deDocDefaults, deDrawing, deDstrike, deEmboss,
  deEndnotePr, deEndnoteRef, deEndnoteReference, deEvenAndOddHeaders, deFldChar, deFldSimple, deFooterReference,
  deFootnotePr, deFootnoteRef, deFootnoteReference, deHeaderReference, deHighlight, deHyperlink, deHyphenationZone,
  deI, deImprint, deInd, deInstrText, deIsLgl, deJc, deKeepLines, deKeepNext, deKerning, deLang, deLvl, deLvlJc,
  deLvlPicBulletId, deLvlRestart, deLvlText, deMirrorMargins, deNoBreakHyphen, deNoEndnote, deNoProof, deNumFmt,
  deNumPr, deNumRestart, deNumStart, deNumStyleLink, deObject, deOutline, deOutlineLvl, deP, dePPr, dePStyle,
  dePageBreakBefore, dePgMar, dePgNum, dePgNumType, dePgSz, dePict, dePos, dePosition, dePtab, deR, deRFonts, deRPr,
  deRStyle, deSectPr, deShadow, deShd, deSmallCaps, deSoftHyphen, deSpacing, deStart, deStrike, deStyle, deSuff,
  deSuppressAutoHyphens, deSym, deSz, deT, deTab, deTabs, deTbl, deTc, deTitlePg, deTr, deTrPr, deType, deU,
  deVertAlign, deW, deWidowControl, deZoom,
  deElementCount
};

// Positions in DocxValueNames; 0 is an unrecognised value.
enum TDocxValue : int {
  dvUnknown, dvBar, dvBegin, dvBeneathText, dvBestFit, dvBoth, dvBullet, dvCardinalText, dvCenter, dvCharacter,
  dvChicago, dvClear, dvColumn, dvContinuous, dvDecimal, dvDecimalZero, dvDefault, dvDocEnd, dvDot, dvEachPage,
  dvEachSect, dvEnd, dvEven, dvEvenPage, dvFirst, dvFullPage, dvHeavy, dvHyphen, dvLeft, dvLowerLetter,
  dvLowerRoman, dvMiddleDot, dvNone, dvNothing, dvNumbering, dvOddPage, dvOrdinal, dvOrdinalText, dvPage,
  dvPageBottom, dvParagraph, dvRight, dvSectEnd, dvSeparate, dvSpace, dvSubscript, dvSuperscript, dvTextFit,
  dvTextWrapping, dvUnderscore, dvUpperLetter, dvUpperRoman,
  dvValueCount
};

// The sorted tables themselves (entry 0 empty).
std::string_view DocxElementName(int index);
std::string_view DocxValueName(int index);

// The position of a "w:" element's local name; 0 for other prefixes, "w:" alone and unknown names.
int DocxElementIndex(std::string_view name);
// The position of an attribute value; 0 for an empty or unknown value.
int DocxValueIndex(std::string_view value);

// A name and the model code it stands for.
struct TDocxNamedCode {
  std::string_view Name;
  int32_t Code;
};

// "highlight" names and their colours in the model's byte order (0x00BBGGRR; "none" automatic).
inline constexpr int kDocxHiliteColorCount = 17;
extern const TDocxNamedCode DocxHiliteColors[kDocxHiliteColorCount];
// "u" names and underline style codes.
inline constexpr int kDocxUnderlineTypeCount = 18;
extern const TDocxNamedCode DocxUnderlineTypes[kDocxUnderlineTypeCount];
// Border "val" names and border line codes ("nil" and "none" both 255).
inline constexpr int kDocxBorderTypeCount = 27;
extern const TDocxNamedCode DocxBorderTypes[kDocxBorderTypeCount];
// "numFmt" names and list-level number format codes.
inline constexpr int kDocxNumFormatCount = 11;
extern const TDocxNamedCode DocxNumFormats[kDocxNumFormatCount];

// The code of the first row named name; fallback when none.
int32_t DocxCodeOfName(const TDocxNamedCode* table, int count, std::string_view name, int32_t fallback);
// The name of the first row with that code; empty when none.
std::string_view DocxNameOfCode(const TDocxNamedCode* table, int count, int32_t code);

// Conditional parts of a table style; the position is the condition number.
inline constexpr int kDocxTableConditionCount = 13;
extern const std::string_view DocxTableConditions[kDocxTableConditionCount];
// The condition number of a "tblStylePr" "type", -1 when unknown.
int DocxTableConditionIndex(std::string_view name);

// "auto" and text that is not hexadecimal give the automatic colour; else RRGGBB becomes
// 0x00BBGGRR.
uint32_t DocxParseColor(std::string_view value);
// "auto" for the automatic colour, else six upper-case hexadecimal digits RRGGBB.
std::string DocxFormatColor(uint32_t color);
// The colour of a "highlight" name, automatic when unknown.
uint32_t DocxHighlightFromName(std::string_view name);

// Paragraph formats merge as the package's levels of formatting stack: unset slots take the
// source's, and two tab tables join (a stop of the target wins at its position).
void DocxMergeParaFormat(TParFormat& target, const TParFormat& source);

// Whole-string signed decimal numbers: fallback for anything else (empty, "12pt", " 3").
int32_t DocxToInt(std::string_view text, int32_t fallback);
// True for "on", "1" and "true".
bool DocxIsTrue(std::string_view value);

// The program's own values kept in the package as qrw comments.
namespace docx_private {
inline constexpr std::string_view AppVersion = "qrw:appVersion";
inline constexpr std::string_view CaretPosPar = "qrw:caretPosPar";
inline constexpr std::string_view CaretPosChar = "qrw:caretPosChar";
inline constexpr std::string_view TblSelType = "qrw:tblSelType";
inline constexpr std::string_view DefLang = "qrw:defLang";
inline constexpr std::string_view HotKey = "qrw:hotKey";
inline constexpr std::string_view Hilite = "qrw:hilite";
inline constexpr std::string_view ZoomToFitPage = "qrw:zoomToFitPage";
inline constexpr std::string_view TcRelativeWidth = "qrw:tcRelativeWidth";
inline constexpr std::string_view NaturalSize = "qrw:naturalSize";  // a picture's width and height in twips
inline constexpr std::string_view Charset = "qrw:charset";  // a font's charset where the font table's is not it
inline constexpr std::string_view AppVersionValue = "2.0.1.0";
}  // namespace docx_private

// Content types: the reader forms them from a prefix and a suffix.
inline constexpr std::string_view kDocxTypePrefix = "application/vnd.openxmlformats-officedocument.";
inline constexpr std::string_view kDocxPackageTypePrefix = "application/vnd.openxmlformats-package.";
namespace docx_type {
inline constexpr std::string_view DocumentMain = "wordprocessingml.document.main+xml";
inline constexpr std::string_view TemplateMain = "wordprocessingml.template.main+xml";
inline constexpr std::string_view Settings = "wordprocessingml.settings+xml";
inline constexpr std::string_view Styles = "wordprocessingml.styles+xml";
inline constexpr std::string_view Numbering = "wordprocessingml.numbering+xml";
inline constexpr std::string_view Footnotes = "wordprocessingml.footnotes+xml";
inline constexpr std::string_view Endnotes = "wordprocessingml.endnotes+xml";
inline constexpr std::string_view FontTable = "wordprocessingml.fontTable+xml";
inline constexpr std::string_view Header = "wordprocessingml.header+xml";
inline constexpr std::string_view Footer = "wordprocessingml.footer+xml";
inline constexpr std::string_view Theme = "theme+xml";
inline constexpr std::string_view CoreProperties = "core-properties+xml";       // package prefix
inline constexpr std::string_view ExtendedProperties = "extended-properties+xml";
inline constexpr std::string_view Relationships = "relationships+xml";          // package prefix
}  // namespace docx_type

// Relationship types of ECMA-376 (transitional) for the parts the program reads and writes.
namespace docx_relationship {
inline constexpr std::string_view OfficeDocument =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view CoreProperties =
    "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties";
inline constexpr std::string_view ExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties";
inline constexpr std::string_view Settings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings";
inline constexpr std::string_view Styles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr std::string_view Numbering =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/numbering";
inline constexpr std::string_view Footnotes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes";
inline constexpr std::string_view Endnotes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes";
inline constexpr std::string_view FontTable =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
inline constexpr std::string_view Header =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header";
inline constexpr std::string_view Footer =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer";
inline constexpr std::string_view Image =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
inline constexpr std::string_view Hyperlink =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";
inline constexpr std::string_view Theme =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme";
}  // namespace docx_relationship

// Namespaces the writer declares.
namespace docx_namespace {
inline constexpr std::string_view ContentTypes = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr std::string_view PackageRelationships = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view MarkupCompatibility = "http://schemas.openxmlformats.org/markup-compatibility/2006";
inline constexpr std::string_view Office = "urn:schemas-microsoft-com:office:office";
inline constexpr std::string_view Relationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view Math = "http://schemas.openxmlformats.org/officeDocument/2006/math";
inline constexpr std::string_view Vml = "urn:schemas-microsoft-com:vml";
inline constexpr std::string_view WordprocessingDrawing =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
inline constexpr std::string_view Word10 = "urn:schemas-microsoft-com:office:word";
inline constexpr std::string_view Main = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr std::string_view WordMl = "http://schemas.microsoft.com/office/word/2006/wordml";
inline constexpr std::string_view SchemaLibrary = "http://schemas.openxmlformats.org/schemaLibrary/2006/main";
inline constexpr std::string_view CoreProperties =
    "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
inline constexpr std::string_view DublinCore = "http://purl.org/dc/elements/1.1/";
inline constexpr std::string_view DublinCoreTerms = "http://purl.org/dc/terms/";
inline constexpr std::string_view DublinCoreTypes = "http://purl.org/dc/dcmitype/";
inline constexpr std::string_view SchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr std::string_view ExtendedProperties =
    "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
inline constexpr std::string_view PropertyTypes = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
inline constexpr std::string_view DrawingMain = "http://schemas.openxmlformats.org/drawingml/2006/main";
inline constexpr std::string_view DrawingPicture = "http://schemas.openxmlformats.org/drawingml/2006/picture";
}  // namespace docx_namespace
