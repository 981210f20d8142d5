#pragma once
// The first page of a document clip as the clip previews show it: loaded without a question
// into a document of its own by the document previewer, laid out in page layout and painted at
// 100 %, cut to the page's own size.
#include <QImage>

#include <filesystem>
#include <string>

// A null image when the file cannot be read as a document (no message is shown). With
// updateFields the main text's fields are brought up to date before the page is painted.
QImage RenderClipFirstPage(const std::filesystem::path& clip, bool updateFields);

// A picture clip's pixels through the picture readers with their caps; a null image when none
// reads it.
QImage ClipPictureImage(const std::string& clip);
