/*
 * Samples the English and French style name tables by the same id, so that the two stay in step.
 */
#include "core/BuiltinNames.h"

#include <gtest/gtest.h>

namespace {

TEST(BuiltinNames, StyleNamesByIdInBothLanguages) {
  struct Case {
    int id;
    const char* english;
    const char* french;
  };
  for (const Case c : {Case{0, "Normal", "Normal"}, Case{1, "Heading 1", "Titre 1"}, Case{9, "Heading 9", "Titre 9"},
                       Case{19, "TOC 1", "TM 1"}, Case{28, "Normal Indent", "Retrait normal"},
                       Case{31, "Header", "En-t\xEAte"}, Case{43, "Endnote Text", "Note de fin"},
                       Case{45, "Macro Text", "Texte de macro"}, Case{61, "List Number 5", "Liste \xE0 num\xE9ros 5"},
                       Case{84, "Block Text", "Normal centr\xE9"}, Case{87, "Strong", "Gras"},
                       Case{88, "Emphasis", "Italique"}, Case{91, "TOC Title", "Titre TM"}}) {
    // The id is the table index itself: an entry added or dropped before a sampled id shifts the
    // later names and fails here. French names are Windows-1252 bytes, such as \xEA in the
    // header's name.
    EXPECT_EQ(BuiltinStyleNames[static_cast<size_t>(c.id)], c.english) << c.id;
    EXPECT_EQ(BuiltinStyleNamesFrench[static_cast<size_t>(c.id)], c.french) << c.id;
  }
}

}  // namespace
