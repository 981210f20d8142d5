#pragma once
// The windows of documents in the main window's document area: the factory that gives every
// windowed document its window, and the placement of a new window in the area (the cascade
// point the area keeps, maximised when asked).
#include <cstdint>
#include <memory>

#include "document/DocHost.h"
#include "document/view/DocWindowFactory.h"

class QMdiArea;
class TDoc;
class TDocView;
class TDocFormWidget;
struct TBarOptions;

class TDocFormFactory : public TDocWindowFactory {
public:
  int32_t ScreenResolution() const override;
  std::unique_ptr<TDocWindow> CreateDocWindow(std::unique_ptr<TDocView> view) override;
};

// The widget of a document's window; nullptr for a windowless document or a window of another
// kind.
TDocFormWidget* DocFormWidgetOf(const TDoc& doc);
// The bar options of a document: the preview set in print preview, the normal set otherwise,
// with the full-screen layout bits.
TBarOptions DocBarOptions(const TDoc& doc, bool fullScreen);
// The small icon of the document's file type (by its name's extension; a document without a
// name counts as ".rtf").
void LoadFileIcon(TDoc& doc);
// The document's window enters the area, placed at the area's cascade point (or maximised),
// shown and given the focus; the document is ready for its window from then on.
void AddDocFormToArea(QMdiArea& area, TDoc& doc, bool maximise);
