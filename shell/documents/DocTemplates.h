#pragma once
// Templates and new documents. Every new document is made from a template document of the
// templates folder; "Normal.rtf" and "Plain.rtf" are built into the program (resources of type
// "DOCTEMPLATE", "NORMAL" and "PLAIN") and serve whenever their file is missing or unreadable.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDoc;
class TDocDispatcher;

// Data folder 4 + "Templates/".
std::string GetTemplatesFolder();
// Creates the folder when missing; whether it can be worked in.
bool CreateTemplatesFolder();
bool IsInTemplatesFolder(const std::string& path);
// The templates folder followed by "Normal.rtf" or "Plain.rtf" (no case).
bool IsBuiltInTemplatePath(const std::string& path);
// The default template of a format (formats 1, 2, 4 and 6 have their own), relative to the
// templates folder. A missing "Brouillon.rtf" reads as "Plain.rtf".
std::string GetDefaultTemplateName(int32_t formatId);

// Loads a built-in template into a document: the resource of the path's file name ("NORMAL"
// unless it is "Plain.rtf"); the document takes the path as its file name.
bool LoadBuiltInTemplate(TDoc& doc, const std::filesystem::path& path);
// Writes each built-in template missing from the templates folder, and "Vavuro Ruze.rtf".
void CreateBuiltInTemplates();

// The template document for a name relative to the templates folder (or a full path): an open
// document of that name, else the file, else the built-in one. Owned holds it unless it is an
// open document.
struct TTemplateDoc {
  TDoc* Doc = nullptr;
  std::unique_ptr<TDoc> Owned;
};
TTemplateDoc LoadTemplate(TDocDispatcher& dispatcher, const std::string& name);

// A new document from a template. Without explicitName the format's default template is used
// and the document takes formatId; with it, the template's own format when it can be saved.
bool NewDocument(TDocDispatcher& dispatcher, const std::string& templateName, int32_t formatId, bool explicitName);

// The full paths of the template files (.rtf, .doc, .docx, .odt, .cod, .txt) of the templates
// folder and its subfolders, subfolders first, then each built-in template not yet listed.
std::vector<std::string> ListTemplates();
// The same, then the file of every open document not yet listed.
std::vector<std::string> ListTemplatesAndDocs(const TDocDispatcher& dispatcher);

// Asks whether a change ("message") should reach the default template of new documents; on Yes
// change is made to the template document, which is saved to its file unless it is open as a
// document. False when declined or when the template could not be saved.
bool ApplyToDefaultTemplate(TDocDispatcher& dispatcher, const std::string& message,
                            const std::function<void(TDoc& templateDoc)>& change);

// Lets the user pick a file in the templates folder; relativeName is the preset and the choice.
bool ChooseTemplateFile(std::string& relativeName, const std::string& title);
