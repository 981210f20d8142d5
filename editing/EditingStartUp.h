#pragma once
// Editing's answers to what the document model asks of it: the word and link lookups of line
// formatting, the first sentence that names a new document, and the caret move after the whole
// document was laid out anew; and the edit actions of typing, deleting, moving and formatting. The program and the tools make the start-up call once, after the
// document model is started; the stop call puts the model's built-in answers back.
void StartEditing();
void StopEditing();
