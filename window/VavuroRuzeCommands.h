#pragma once
// What the Vavuro Ruze's commands do with the clipboard manager's Vavuro Ruze: a copy of a
// document's selection appended to it, its content emptied.
class TDoc;

// Append to Vavuro Ruze: the Vavuro Ruze's caret goes to its end; when its last paragraph holds
// text, a new paragraph follows it first (typing as it stands, no AutoCorrect); then a copy of
// the document's selection goes in. Both are one undo step of the Vavuro Ruze, named "paste".
// True when something was added.
bool AppendToVavuroRuze(TDoc& doc);
// Empty Vavuro Ruze: a loaded Vavuro Ruze that holds clips is emptied. True when it was loaded.
bool EmptyVavuroRuze();
// A loaded Vavuro Ruze holds clips (what Empty and Paste from Vavuro Ruze need).
bool VavuroRuzeHasClips();
