#!/usr/bin/env python3
"""Writes the DOCX fixtures of this folder (python3 make_fixtures.py, from this folder)."""
import zipfile

W = ('xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main" '
     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
     'xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office"')


def package(name, document, parts, document_rels):
    types = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
             '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
             '<Default Extension="xml" ContentType="application/xml"/>'
             '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>')
    for part, kind in parts.values():
        types += f'<Override PartName="/word/{part}" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.{kind}+xml"/>'
    types += '</Types>'
    rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
            '</Relationships>')
    entries = [('[Content_Types].xml', types), ('_rels/.rels', rels), ('word/document.xml', document),
               ('word/_rels/document.xml.rels', document_rels)]
    entries += [('word/' + part, text) for text, (part, kind) in parts.items()]
    with zipfile.ZipFile(name, 'w', zipfile.ZIP_DEFLATED) as z:
        for entry, text in entries:
            # A fixed date: the same script writes the same bytes.
            z.writestr(zipfile.ZipInfo(entry, date_time=(2026, 1, 1, 0, 0, 0)), text, zipfile.ZIP_DEFLATED)


def p(text, ppr=''):
    return f'<w:p>{ppr}<w:r><w:t xml:space="preserve">{text}</w:t></w:r></w:p>'


# A header whose text stands in a floating VML text box holding a two-cell table, as the
# United Nations documents of the corpus keep their symbol and distribution line.
box = ('<w:p><w:r><w:pict><v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202"/>'
       '<v:shape id="_x0000_s1025" type="#_x0000_t202" style="position:absolute;margin-left:0;margin-top:0;'
       'width:470pt;height:40pt;z-index:1;mso-position-horizontal:center" stroked="f"><v:textbox inset="0,0,0,0">'
       '<w:txbxContent><w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid><w:gridCol w:w="4700"/>'
       '<w:gridCol w:w="4700"/></w:tblGrid><w:tr><w:tc>' + p('CEDAW/C/XYZ/6-7') + '</w:tc><w:tc>' +
       p('Distr.: General 24 March 2010', '<w:pPr><w:jc w:val="right"/></w:pPr>') +
       '</w:tc></w:tr></w:tbl></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>')
header = f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:hdr {W}>{box}</w:hdr>'
body = ''.join(p(f'Paragraph {i} of the body, below a header whose text stands in a floating text box.') for i in range(1, 6))
document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>{body}'
            '<w:sectPr><w:headerReference w:type="default" r:id="rH"/><w:pgSz w:w="12240" w:h="15840"/>'
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="576" w:footer="576"/>'
            '</w:sectPr></w:body></w:document>')
document_rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                 '<Relationship Id="rH" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>'
                 '</Relationships>')
package('vml-header-box.docx', document, {header: ('header1.xml', 'header')}, document_rels)


# A header and a footer that each hold a table with a table inside it; the header's outer cell
# also holds the page number (a PAGE field). The body runs over three pages.
def table(cells):
    return f'<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tr><w:tc>{cells}</w:tc></w:tr></w:tbl>'


page_field = ('<w:p><w:r><w:t xml:space="preserve">head </w:t></w:r><w:r><w:fldChar w:fldCharType="begin"/></w:r>'
              '<w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r><w:r><w:fldChar w:fldCharType="separate"/></w:r>'
              '<w:r><w:t>9</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>')
header = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:hdr {W}>'
          f'{table(table(p("inner head")) + page_field)}<w:p/></w:hdr>')
footer = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:ftr {W}>'
          f'{table(table(p("inner foot")) + p("foot"))}{p("after")}</w:ftr>')
page_break = '<w:p><w:r><w:br w:type="page"/></w:r></w:p>'
body = p('First page.') + page_break + p('Second page.') + page_break + p('Third page.')
document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>{body}'
            '<w:sectPr><w:headerReference w:type="default" r:id="rH"/><w:footerReference w:type="default" r:id="rF"/>'
            '<w:pgSz w:w="12240" w:h="15840"/>'
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="576" w:footer="576"/>'
            '</w:sectPr></w:body></w:document>')
document_rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                 '<Relationship Id="rH" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>'
                 '<Relationship Id="rF" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer" Target="footer1.xml"/>'
                 '</Relationships>')
package('nested-header-footer.docx', document,
        {header: ('header1.xml', 'header'), footer: ('footer1.xml', 'footer')}, document_rels)
