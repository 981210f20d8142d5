#include "core/BuiltinNames.h"

const std::array<std::string_view, 92> BuiltinStyleNames = {
    "Normal",  // 0
    "Heading 1",  // 1
    "Heading 2",  // 2
    "Heading 3",  // 3
    "Heading 4",  // 4
    "Heading 5",  // 5
    "Heading 6",  // 6
    "Heading 7",  // 7
    "Heading 8",  // 8
    "Heading 9",  // 9
    "Index 1",  // 10
    "Index 2",  // 11
    "Index 3",  // 12
    "Index 4",  // 13
    "Index 5",  // 14
    "Index 6",  // 15
    "Index 7",  // 16
    "Index 8",  // 17
    "Index 9",  // 18
    "TOC 1",  // 19
    "TOC 2",  // 20
    "TOC 3",  // 21
    "TOC 4",  // 22
    "TOC 5",  // 23
    "TOC 6",  // 24
    "TOC 7",  // 25
    "TOC 8",  // 26
    "TOC 9",  // 27
    "Normal Indent",  // 28
    "Footnote Text",  // 29
    "Annotation Text",  // 30
    "Header",  // 31
    "Footer",  // 32
    "Index Heading",  // 33
    "Caption",  // 34
    "Table of Figures",  // 35
    "Envelope Address",  // 36
    "Envelope Return",  // 37
    "Footnote Reference",  // 38
    "Annotation Reference",  // 39
    "Line Number",  // 40
    "Page Number",  // 41
    "Endnote Reference",  // 42
    "Endnote Text",  // 43
    "Table of Authorities",  // 44
    "Macro Text",  // 45
    "TOA Heading",  // 46
    "List",  // 47
    "List 2",  // 48
    "List 3",  // 49
    "List 4",  // 50
    "List 5",  // 51
    "List Bullet",  // 52
    "List Bullet 2",  // 53
    "List Bullet 3",  // 54
    "List Bullet 4",  // 55
    "List Bullet 5",  // 56
    "List Number",  // 57
    "List Number 2",  // 58
    "List Number 3",  // 59
    "List Number 4",  // 60
    "List Number 5",  // 61
    "Title",  // 62
    "Closing",  // 63
    "Signature",  // 64
    "Default Paragraph Font",  // 65
    "Body Text",  // 66
    "Body Text Indent",  // 67
    "List Continue",  // 68
    "List Continue 2",  // 69
    "List Continue 3",  // 70
    "List Continue 4",  // 71
    "List Continue 5",  // 72
    "Message Header",  // 73
    "Subtitle",  // 74
    "Salutation",  // 75
    "Date",  // 76
    "Body Text First Indent",  // 77
    "Body Text First Indent 2",  // 78
    "Note Heading",  // 79
    "Body Text 2",  // 80
    "Body Text 3",  // 81
    "Body Text Indent 2",  // 82
    "Body Text Indent 3",  // 83
    "Block Text",  // 84
    "Hyperlink",  // 85
    "Followed Hyperlink",  // 86
    "Strong",  // 87
    "Emphasis",  // 88
    "Document Map",  // 89
    "Plain Text",  // 90
    "TOC Title",  // 91
};

const std::array<std::string_view, 92> BuiltinStyleNamesFrench = {
    "Normal",  // 0
    "Titre 1",  // 1
    "Titre 2",  // 2
    "Titre 3",  // 3
    "Titre 4",  // 4
    "Titre 5",  // 5
    "Titre 6",  // 6
    "Titre 7",  // 7
    "Titre 8",  // 8
    "Titre 9",  // 9
    "Index 1",  // 10
    "Index 2",  // 11
    "Index 3",  // 12
    "Index 4",  // 13
    "Index 5",  // 14
    "Index 6",  // 15
    "Index 7",  // 16
    "Index 8",  // 17
    "Index 9",  // 18
    "TM 1",  // 19
    "TM 2",  // 20
    "TM 3",  // 21
    "TM 4",  // 22
    "TM 5",  // 23
    "TM 6",  // 24
    "TM 7",  // 25
    "TM 8",  // 26
    "TM 9",  // 27
    "Retrait normal",  // 28
    "Note de bas de page",  // 29
    "Annotation",  // 30
    "En-t\xEAte",  // 31
    "Pied de page",  // 32
    "Titre d'index",  // 33
    "L\xE9gende",  // 34
    "Table des illustrations",  // 35
    "Adresse destinataire",  // 36
    "Adresse exp\xE9" "diteur",  // 37
    "Appel de note de bas de page",  // 38
    "Appel d'annotation",  // 39
    "Num\xE9ro de ligne",  // 40
    "Num\xE9ro de page",  // 41
    "Appel de note de fin",  // 42
    "Note de fin",  // 43
    "Table de r\xE9" "f\xE9rences juridiques",  // 44
    "Texte de macro",  // 45
    "Titre de table de r\xE9" "f\xE9rences",  // 46
    "Liste",  // 47
    "Liste 2",  // 48
    "Liste 3",  // 49
    "Liste 4",  // 50
    "Liste 5",  // 51
    "Liste \xE0 puces",  // 52
    "Liste \xE0 puces 2",  // 53
    "Liste \xE0 puces 3",  // 54
    "Liste \xE0 puces 4",  // 55
    "Liste \xE0 puces 5",  // 56
    "Liste \xE0 num\xE9ros",  // 57
    "Liste \xE0 num\xE9ros 2",  // 58
    "Liste \xE0 num\xE9ros 3",  // 59
    "Liste \xE0 num\xE9ros 4",  // 60
    "Liste \xE0 num\xE9ros 5",  // 61
    "Titre",  // 62
    "Salutations",  // 63
    "Signature",  // 64
    "Police par d\xE9" "faut",  // 65
    "Corps de texte",  // 66
    "Retrait corps de texte",  // 67
    "Liste continue",  // 68
    "Liste continue 2",  // 69
    "Liste continue 3",  // 70
    "Liste continue 4",  // 71
    "Liste continue 5",  // 72
    "En-t\xEAte de message",  // 73
    "Sous-titre",  // 74
    "Salutation",  // 75
    "Date",  // 76
    "Retrait corps et 1re ligne",  // 77
    "Retrait corps et 1re ligne 2",  // 78
    "Titre de note",  // 79
    "Corps de texte 2",  // 80
    "Corps de texte 3",  // 81
    "Retrait corps de texte 2",  // 82
    "Retrait corps de texte 3",  // 83
    "Normal centr\xE9",  // 84
    "Lien hypertexte",  // 85
    "Lien hypertexte suivi",  // 86
    "Gras",  // 87
    "Italique",  // 88
    "Plan de document",  // 89
    "Texte brut",  // 90
    "Titre TM",  // 91
};
