#pragma once
// Closing a document whose sensitive operation failed: its lines are rebuilt, the user is told,
// a modified document (other than the Vavuro Ruze) may be saved under "<name>_Emergency saving"
// first, and the document is closed without further questions. Errors inside the close are
// swallowed so that the document goes in any case.
//
// The failure is reported while the failed operation is still on the stack; the close itself
// runs from the next idle pass, after the operation has unwound, so that nothing up the stack is
// left holding the freed document.
#include <filesystem>
#include <string>

class TDoc;
class TDocDispatcher;

// What the close asks of the main window and the save commands.
class IEmergencyHost {
public:
  virtual ~IEmergencyHost() = default;
  // Remembers the main window's state and minimises it, and restores it afterwards.
  virtual void MinimizeMainWindow() = 0;
  virtual void RestoreMainWindow() = 0;
  // Saves the document under the name in its own format, without a dialog.
  virtual bool SaveDocumentAs(TDoc&, const std::filesystem::path&) = 0;
  virtual bool IsVavuroRuze(const TDoc&) = 0;
  // The Vavuro Ruze document was closed: its object goes too.
  virtual void VavuroRuzeClosed() = 0;
  // The status bar's nesting of progress displays starts again: a progress the failed operation
  // left open goes.
  virtual void ResetStatusNesting() = 0;
};

class TEmergencyClose {
public:
  TEmergencyClose(TDocDispatcher& documents, IEmergencyHost& host) : FDocuments(documents), FHost(host) {}

  // A sensitive operation of the document failed with the message; the first failure wins until
  // the close has run.
  void OperationFailed(TDoc& doc, const std::string& message);
  bool Pending() const { return FPendingDoc != nullptr; }
  // Set while the close runs: background work and instance requests wait.
  bool Running() const { return FRunning; }
  // Closes the document of the pending failure when it is still open.
  void RunPending();

  // "<path without extension>_Emergency saving<extension>".
  static std::filesystem::path EmergencyName(const std::filesystem::path& file);

private:
  TDocDispatcher& FDocuments;
  IEmergencyHost& FHost;
  TDoc* FPendingDoc = nullptr;
  std::string FMessage;
  bool FRunning = false;
};
