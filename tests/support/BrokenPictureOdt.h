#pragma once
// An OpenDocument text whose one picture does not decode: a normal open tells about the picture,
// so a preview that must stay quiet shows whether it does.
#include <string>

#include "support/ZipBuilder.h"

namespace testsupport {

inline std::string OdtWithBrokenPicture() {
  const std::string ns =
      " xmlns:office='urn:oasis:names:tc:opendocument:xmlns:office:1.0'"
      " xmlns:text='urn:oasis:names:tc:opendocument:xmlns:text:1.0'"
      " xmlns:draw='urn:oasis:names:tc:opendocument:xmlns:drawing:1.0'"
      " xmlns:svg='urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0'"
      " xmlns:xlink='http://www.w3.org/1999/xlink'";
  TZipBuilder zip;
  zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
  zip.Add("content.xml", "<?xml version='1.0' encoding='UTF-8'?><office:document-content" + ns +
                             "><office:body><office:text><text:p>Before<draw:frame svg:width='1in' svg:height='1in'>"
                             "<draw:image xlink:href='Pictures/broken.png'/></draw:frame> after</text:p>"
                             "</office:text></office:body></office:document-content>");
  zip.Add("styles.xml", "<?xml version='1.0' encoding='UTF-8'?><office:document-styles" + ns + "/>");
  zip.Add("Pictures/broken.png", "\x89PNG\r\n\x1A\n but no picture follows");
  return zip.Build();
}

}  // namespace testsupport
