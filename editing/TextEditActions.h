#pragma once
// The edit actions of typing, deleting, moving and formatting (0 to 13, 16 to 18 and 44),
// registered with the edit dispatcher.
void RegisterTextEditActions();
