#pragma once
// The layout of a document's pages as the document model offers it to the subsystems above:
// the program registers this factory at start-up (RegisterDocLayoutFactory), so that every
// document paginates through TDoc::Paginate and answers page queries from its box trees.
class TDocLayoutFactory;

TDocLayoutFactory& PaginatedLayoutFactory();
