#pragma once
// Registers the table commands with the edit dispatcher and the table repair the deleting
// primitives ask for.
void RegisterTableEditActions();
void UnregisterTableEditing();
