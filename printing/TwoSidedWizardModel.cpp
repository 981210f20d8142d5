/*
 * Holds the logic of the two-sided wizard and of the prompt shown before each manual pass,
 * producing page changes, texts and picture names but drawing nothing itself. The answers are
 * written straight into Profile by the setters, and Next reads it to choose the branch. The prompt
 * takes a profile and returns illustration bits, which IllustrationBase and IllustrationPieces
 * translate into picture names.
 */
#include "printing/TwoSidedWizardModel.h"

bool TTwoSidedWizardModel::Next() {
  switch (Page) {
    case TTwoSidedPage::Main:
      // The branch is taken from the profile at this moment, so the answer on the main page must
      // be set before Next is called.
      Page = Profile.Duplex ? TTwoSidedPage::Duplex : TTwoSidedPage::NonDuplex1;
      return false;
    case TTwoSidedPage::NonDuplex1:
      Page = TTwoSidedPage::NonDuplex2;
      return false;
    case TTwoSidedPage::NonDuplex2:
    case TTwoSidedPage::Duplex:
      return true;
  }
  return true;
}

void TTwoSidedWizardModel::Back() {
  // Both branches lead back to Main, and calling this on Main stays there.
  Page = Page == TTwoSidedPage::NonDuplex2 ? TTwoSidedPage::NonDuplex1 : TTwoSidedPage::Main;
}

std::string TTwoSidedWizardModel::NextCaption() const {
  // These are the two pages on which Next returns false; a new page has to be added to both
  // places.
  return Page == TTwoSidedPage::Main || Page == TTwoSidedPage::NonDuplex1 ? "&Next >" : "OK";
}

std::string TTwoSidedWizardModel::Heading() const {
  if (Page == TTwoSidedPage::Duplex)
    return "Duplex printers allow to print double-sided documents in two ways. Please select the appropriate radio "
           "button below.";
  return "In order to print the document pages in the correct order, Quillora requires the following information "
         "about your printer (please click on the appropriate radio button below).";
}

void TTwoSidedWizardModel::SetPrintsOnFront(bool front) {
  // Changes one bit and leaves the output setting alone: flags 2 become 3 with front set, and go
  // back to 2 without it. The cast is needed because the bit operations yield int.
  Profile.TrayFlags = static_cast<uint8_t>(front ? Profile.TrayFlags | kPrintsOnFront : Profile.TrayFlags & ~kPrintsOnFront);
}

void TTwoSidedWizardModel::SetOutputFaceUp(bool faceUp) {
  Profile.TrayFlags = static_cast<uint8_t>(faceUp ? Profile.TrayFlags | kOutputFaceUp : Profile.TrayFlags & ~kOutputFaceUp);
}

std::string TwoSidedWizardCaption(const std::string& printer) {
  return "Two-sided Printing Options for \"" + printer + "\"";
}

TTurnStackPrompt MakeTurnStackPrompt(const std::string& printer, int32_t sheets, int32_t pass,
                                     const TTwoSidedProfile& profile) {
  TTurnStackPrompt prompt;
  prompt.Caption = "Two-Sided Printing (" + printer + ")";
  // Pass 0 asks for blank paper and ignores the profile. Any other pass asks for the printed stack
  // to be put back, with the wording depending only on kPrintsOnFront.
  if (pass == 0) {
    prompt.Illustration = 16;
    prompt.Text = "Please place " + std::to_string(sheets) +
                  " blank paper sheet(s) in the input tray of your printer, then click OK.";
    return prompt;
  }
  const bool front = (profile.TrayFlags & kPrintsOnFront) != 0;
  prompt.Illustration = front ? 20 : 24;
  const std::string facing = front ? "UP" : "DOWN";
  prompt.Text = sheets == 1 ? "When printing of the first side is complete, please move the sheet of paper back into "
                              "the input tray with the blank side facing " + facing + ", then click OK."
                            : "When printing of the " + std::to_string(sheets) +
                                  " page(s) is complete, please move the stack of printed pages back into the input "
                                  "tray with the blank side facing " + facing + ", then click OK.";
  return prompt;
}

// The mask covers bits 5 and 6, the same two that IllustrationPieces places at the top left, so
// either of them switches the base picture.
std::string IllustrationBase(uint8_t bits) { return (bits & 0x60) == 0 ? "DPLXMAIN1" : "DPLXMAIN2"; }

std::vector<TIllustrationPiece> IllustrationPieces(uint8_t bits) {
  std::vector<TIllustrationPiece> pieces;
  // Bit i names piece i + 1, and bit 7 is ignored. The prompt's value 20 has bits 2 and 4 set and
  // gives DPLX3 and DPLX5.
  for (int i = 0; i <= 6; ++i)
    if (bits & (1u << i)) pieces.push_back({"DPLX" + std::to_string(i + 1), i >= 5});
  return pieces;
}
