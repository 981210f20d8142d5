#pragma once
// Two short flows other dialogs start: making sure address books exist (offering the manager
// when there is none) and offering to store a delivery address typed for an envelope.
#include <string>

// True when at least one book existed when it was called; with none the manager is offered.
bool EnsureAddressBooks();
// After an envelope for one addressee: when no book holds the address (case of a to z
// ignored), optional message 13 offers to add it to a book chosen in the address editor.
void OfferToStoreDeliveryAddress(const std::string& text);
