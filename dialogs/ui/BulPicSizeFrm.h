#pragma once
// "Bullet Picture Size": a picture bullet follows the size of its paragraph's end mark or takes a
// fixed size in points (2 to 2000), shown in a preview of the bullet at that size.
#include <QWidget>

#include <memory>

#include "core/ui/Forms.h"
#include "dialogs/BulPicSizeModel.h"
#include "dialogs/ListPreview.h"

class QRadioButton;
class TUpDownEdit;

class TBulPicSizeFrm : public TStdDlgForm {
  Q_OBJECT
public:
  // options and flags are the preview's (the list dialog passes its bullet box mode).
  TBulPicSizeFrm(QWidget* parent, TAutoList& list, int32_t levelIndex, TDoc& doc,
                 const TGenerateListPreviewOptions* options, uint32_t flags);

  TBulPicSizeModel& Model() { return FModel; }

  QRadioButton* VarSizeRadBtn;
  QRadioButton* FixedSizeRadBtn;
  TUpDownEdit* SizeUpDnEdt;
  QWidget* PreviewPntBx;

  // The bullet as the preview draws it with the dialog's choice, framed (the preview box's size).
  QImage PreviewImage();

protected:
  // OK with a fixed size stays open while the size box holds no size within the range.
  void DlgButtonsClick(QObject* sender) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void ControlChange(QObject* sender);

  TBulPicSizeModel FModel;
  const TGenerateListPreviewOptions* FOptions;
  uint32_t FFlags;
};

// Runs the dialog on the level's picture bullet; true on OK, with the level's size slot set to
// the choice.
bool ChooseBulletPictureSize(TAutoList& list, int32_t levelIndex, TDoc& doc, const TGenerateListPreviewOptions* options,
                             uint32_t flags);
