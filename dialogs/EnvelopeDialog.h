#pragma once
// What the envelope dialog decides without its controls: the envelope options it edits, the
// predefined envelope sizes its size list offers (and "custom"), the texts beside the address
// positions, the return address as it is stored ("||" for line breaks) and the checks before an
// envelope is made.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Options.h"
#include "dialogs/AddressBook.h"

// The address fonts' rich text as the setting "AddrFont" keeps it, on one line: a line break is
// dropped where that joins nothing, and becomes a space where it ends a control word that a
// letter, digit, hyphen or space follows ("\\par" + break + "Hello" must not read "\\parHello").
std::string StoredAddressFonts(const std::string& rtf);

// Who the envelope is for.
enum TEnvelopeAddressee : int32_t { eaSingle = 0, eaMultiple = 1, eaSelected = 2 };

// A check that failed: the message and the control to focus.
enum TEnvelopeField : int32_t { efNone = 0, efDelivery, efAddressList, efReturn };
struct TEnvelopeProblem {
  TEnvelopeField Field = efNone;
  std::string Message;
};

inline constexpr int32_t kMinEnvelopeSide = 1440, kMaxEnvelopeSide = 31680;
inline constexpr int32_t kMaxAddressLeft = 8000, kMinDeliveryTop = 4000, kMaxDeliveryTop = 8000, kMaxReturnTop = 2000;
inline constexpr int32_t kMaxReturnAddressLength = 512;

class TEnvelopeDialogModel {
public:
  explicit TEnvelopeDialogModel(const TEnvelopeOptions& options);

  TEnvelopeOptions Options;
  int32_t Addressee = eaSingle;
  // The addresses chosen for several addressees, in list order.
  TAddressList Chosen;
  // "%d address(es) selected".
  std::string ChosenText() const;

  // The size list: the predefined envelopes on their side, then "custom" when no entry matches.
  static std::vector<std::string> SizeNames();
  static constexpr int32_t kCustomSize = 22;
  // The list item of the options' size; kCustomSize when none matches.
  int32_t SizeItem() const;
  // A predefined envelope: the larger side becomes the width, the smaller the height; "custom"
  // changes nothing.
  void ChooseSize(int32_t item);
  // "of width (%s)" / "of height (%s)": the distance a position gives, in the measurement unit.
  std::string PositionText(int32_t hundredths, bool ofWidth) const;

  // The return address as stored ("||" for each line break) and back (CR LF).
  static std::string StoredAddress(const std::string& text);
  static std::string ShownAddress(const std::string& stored);

  // The addresses checked in the dialog's order (the number edits are checked by the form).
  TEnvelopeProblem CheckAddresses(const std::string& delivery, const std::string& returnAddress,
                                   int32_t chosenAddresses) const;
};
