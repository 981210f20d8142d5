#pragma once
// The two-sided printing wizard's pages and the turn-the-stack prompt's texts: which page Next
// and Back lead to, the captions they show, and the pictures each answer is drawn with.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/TwoSidedProfile.h"

enum class TTwoSidedPage : uint8_t { Main, NonDuplex1, NonDuplex2, Duplex };

class TTwoSidedWizardModel {
public:
  explicit TTwoSidedWizardModel(const TTwoSidedProfile& profile) : Profile(profile) {}

  TTwoSidedProfile Profile;
  TTwoSidedPage Page = TTwoSidedPage::Main;

  // True when Next closes the wizard with OK (the last pages).
  bool Next();
  void Back();
  bool BackEnabled() const { return Page != TTwoSidedPage::Main; }
  std::string NextCaption() const;
  std::string Heading() const;

  void SetDuplex(bool duplex) { Profile.Duplex = duplex ? 1 : 0; }
  void SetPrintsOnFront(bool front);
  void SetOutputFaceUp(bool faceUp);
  void SetTabletBinding(bool tablet) { Profile.Binding = tablet ? 1 : 0; }
};

std::string TwoSidedWizardCaption(const std::string& printer);
inline constexpr const char* kTwoSidedTestHelp =
    "To determine which way your printer works, you might want to conduct this little printing test:\r\r1) place a "
    "sheet of paper in the input tray of your printer. Pencil a cross or any mark on the upper surface of that "
    "sheet.\r2) create a new document in Quillora, and type a few words.\r3) call the Quillora Print dialog up (File "
    "| Print...)\r4) print the document.\r\rNow take a look at the resulting page.\r\ra) Did the document text get "
    "printed on the same side as the pencilled cross or mark? Then this printer prints on the front side of sheets "
    "from the input tray.\r\rb) Did the document text get printed on the blank side of the sheet (no pencilled cross "
    "or mark)? This printer prints on the reverse side of sheets from the input tray.";
inline constexpr const char* kTurnStackTip =
    "Depending on your printer's make and model and on the current printing mode (portrait or landscape), you might "
    "also need to rotate the stack of pages through 180 degrees before reinserting it into the input tray. To find "
    "out about your printer's specific behavior, we suggest that you first print short test documents both in "
    "portrait and landscape mode.";

// The prompt before a pass: its caption, text and picture (the bits DrawDuplexIllustration takes).
struct TTurnStackPrompt {
  std::string Caption;
  std::string Text;
  uint8_t Illustration = 0;
};
TTurnStackPrompt MakeTurnStackPrompt(const std::string& printer, int32_t sheets, int32_t pass,
                                     const TTwoSidedProfile& profile);

// The pieces of an illustration: the base picture ("DPLXMAIN1" or "DPLXMAIN2") and the overlays
// "DPLX1" .. "DPLX7" of the bits set, each at the base's bottom right but the two output-tray
// pieces, which go to its top left.
struct TIllustrationPiece {
  std::string Name;
  bool TopLeft = false;
};
std::string IllustrationBase(uint8_t bits);
std::vector<TIllustrationPiece> IllustrationPieces(uint8_t bits);
