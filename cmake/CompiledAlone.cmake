# Library files compiled alone rather than in a batch (cmake/Quillora.cmake): each has a
# file-local helper or constant of the same name as another file of its library, or includes a
# header that cannot meet one of its neighbours' (core/NumberFormats.h and document/AutoList.h
# name the same enumerators). Giving such a helper a name of its own, or a home in a shared
# header, lets the file join a batch again.
set(QUILLORA_COMPILED_ALONE
    dialogs/ParaFormatModel.cpp
    dialogs/ui/ParaFormatForm.cpp
    language/SpellcheckManager.cpp
    printing/ui/TwoSidedForms.cpp
    shell/MenuUpdate.cpp
    shell/commands/FileFamilyExecutor.cpp
    shell/commands/FontCommandExecutor.cpp
    shell/commands/FormatCommandRuns.cpp
    shell/commands/NameChecks.cpp
    shell/commands/ParagraphCommandExecutor.cpp
    shell/commands/SaveAsWebPage.cpp
    shell/commands/ToolCommands.cpp
    shell/commands/ViewCommands.cpp
    shell/documents/DocCommandEnvironment.cpp
    shell/documents/DocDispatcher.cpp
    shell/documents/DocTemplates.cpp
    shell/toolbars/ToolbarBoxes.cpp
)
