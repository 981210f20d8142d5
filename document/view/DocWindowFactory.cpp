/*
 * Holds the registered factory as a plain pointer, so the factory must outlive its use here, and
 * opens a document by making its view first and handing that to the new window.
 */
#include "document/view/DocWindowFactory.h"

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/view/DocView.h"

namespace {

TDocWindowFactory* gWindowFactory = nullptr;

}  // namespace

TDocWindowFactory::~TDocWindowFactory() = default;

void RegisterDocWindowFactory(TDocWindowFactory* factory) { gWindowFactory = factory; }

TDocWindow* OpenDocWindow(TDoc& doc) {
  if (doc.IsWindowless() || doc.Window() || !gWindowFactory) return doc.Window();
  auto view = std::make_unique<TDocView>(doc, gWindowFactory->ScreenResolution());
  doc.AdoptWindow(gWindowFactory->CreateDocWindow(std::move(view)));
  return doc.Window();
}
