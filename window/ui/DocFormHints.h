#pragma once
// The hints of a document window's surface: the hint the window gives at the pointer, shown in
// the program's hint window, asked for again after the delay the hint names while the pointer
// stays; a hint over a link keeps its place while the pointer stays over that link.
struct THintInfo;
class TDocForm;

// Fills the hint for the pointer of info (in surface coordinates); true when there is none.
bool DocFormHintShow(TDocForm& form, THintInfo& info);
