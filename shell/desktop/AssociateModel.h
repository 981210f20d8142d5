#pragma once
// The "File Associations" dialog's work: which extensions open in the program by default now,
// which of the usual ones could, and the questions and reports around associating one more or
// giving one back. The desktop's state is the truth: an extension the program associated once but
// another program has taken over since leaves the list and is offered again.
#include <string>
#include <vector>

class TFileAssociations;

class TAssociateModel {
public:
  explicit TAssociateModel(TFileAssociations& associations);

  // Reads the state again (on opening and after every change).
  void Refresh();
  // The extensions whose default program is this one now, sorted, without dots.
  const std::vector<std::string>& Associated() const { return FAssociated; }
  // The usual extensions not associated yet.
  const std::vector<std::string>& Offered() const { return FOffered; }

  // "Associate...": the typed extension is checked, the user asked, the association made and
  // reported. True when it was made (the typed text is then cleared).
  bool Associate(const std::string& typed);
  // "Dissociate...": asked, undone and reported. True when undone.
  bool Dissociate(const std::string& extension);

  // A typed extension without its leading dot; empty when it is not 1 to 15 ASCII letters and
  // digits.
  static std::string CleanExtension(const std::string& typed);

private:
  TFileAssociations& FAssociations;
  std::vector<std::string> FAssociated, FOffered;
};
