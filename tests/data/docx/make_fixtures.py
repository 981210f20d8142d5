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


# Right-to-left Arabic paragraphs as a United Nations report of the corpus writes them: the
# Normal style with an exact line height of 20 points (w:line 400, exact), right-to-left
# paragraphs, complex-script sizes (w:szCs) larger than the Latin ones and runs marked w:rtl with
# the complex-script font hint; an empty paragraph of an exact six points between them.
styles = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:styles {W}>'
          '<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii="Times New Roman" w:hAnsi="Times New Roman" '
          'w:cs="Traditional Arabic"/><w:lang w:val="fr-CH" w:bidi="ar-SA"/></w:rPr></w:rPrDefault></w:docDefaults>'
          '<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/><w:pPr><w:bidi/>'
          '<w:spacing w:line="400" w:lineRule="exact"/><w:jc w:val="both"/></w:pPr><w:rPr><w:w w:val="103"/>'
          '<w:kern w:val="14"/><w:szCs w:val="30"/></w:rPr></w:style></w:styles>')
arabic = ('وخلال العقدين الماضيين من السنين، اكتسبت المبادرة الرامية إلى كفالة حقوق متساوية للمرأة '
          'وعدم التمييز ضدها زخماً في البلد ونجحت في تعبئة النساء وتنسيق جهودهن ')
run = ('<w:r><w:rPr><w:rFonts w:hint="cs"/><w:szCs w:val="30"/><w:rtl/><w:lang w:bidi="ar-LB"/></w:rPr>'
       f'<w:t xml:space="preserve">{arabic * 3}</w:t></w:r>')
rtl_par = f'<w:p><w:pPr><w:spacing w:after="120"/><w:jc w:val="lowKashida"/><w:rPr><w:rFonts w:hint="cs"/><w:rtl/></w:rPr></w:pPr>{run}</w:p>'
gap = ('<w:p><w:pPr><w:spacing w:after="0" w:line="120" w:lineRule="exact"/><w:rPr><w:rFonts w:hint="cs"/>'
       '<w:sz w:val="10"/><w:rtl/></w:rPr></w:pPr></w:p>')
body = (rtl_par + gap) * 12
document = (f'<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document {W}><w:body>{body}'
            '<w:sectPr><w:pgSz w:w="12240" w:h="15840"/>'
            '<w:pgMar w:top="1742" w:right="1195" w:bottom="1898" w:left="1195" w:header="576" w:footer="1030"/>'
            '<w:bidi/><w:docGrid w:linePitch="218"/></w:sectPr></w:body></w:document>')
document_rels = ('<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                 '<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
                 '</Relationships>')
package('arabic-exact-lines.docx', document, {styles: ('styles.xml', 'styles')}, document_rels)
