#!/usr/bin/env bash
# Writes the PDF reader's test documents: one page of 300 x 400 points filled with one colour, made
# by three producers (a hand-written file without resources or fonts, Ghostscript's ps2pdf, and
# LibreOffice's PDF export). The files are kept in git, so the tests need none of these tools; run
# this again only to change them. Needs python3, ghostscript and libreoffice-writer-nogui.
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# By hand: catalogue, page tree, a page with no resources, and a content stream of one "re f".
python3 - <<'PY'
content = b"0.8 0.1 0.1 rg\n0 0 300 400 re f\n"
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] /Contents 4 0 R >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"endstream",
]
out = b"%PDF-1.4\n"
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
open("handwritten.pdf", "wb").write(out)
PY

# Ghostscript, from PostScript.
cat > "$work/page.ps" <<'PS'
%!PS
<< /PageSize [300 400] >> setpagedevice
0.1 0.6 0.2 setrgbcolor
0 0 300 400 rectfill
showpage
PS
ps2pdf "$work/page.ps" ghostscript.pdf

# LibreOffice: a text document whose page (no margins) has a background colour.
cat > "$work/libreoffice.fodt" <<'FODT'
<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
  xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
  xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
  xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
  office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:automatic-styles>
  <style:page-layout style:name="page">
   <style:page-layout-properties fo:page-width="300pt" fo:page-height="400pt" fo:margin-top="0pt"
     fo:margin-bottom="0pt" fo:margin-left="0pt" fo:margin-right="0pt" fo:background-color="#1a4dcc"/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles><style:master-page style:name="Standard" style:page-layout-name="page"/></office:master-styles>
 <office:body><office:text><text:p/></office:text></office:body>
</office:document>
FODT
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$work/libreoffice.fodt" >/dev/null 2>&1
mv "$work/libreoffice.pdf" libreoffice.pdf
ls -l handwritten.pdf ghostscript.pdf libreoffice.pdf
