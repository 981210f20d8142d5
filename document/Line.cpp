#include "document/Line.h"

#include "core/Memory.h"
#include "document/ContentStream.h"
#include "document/Par.h"

namespace {
TLineFormatter* gLineFormatter = nullptr;
}

TLine::TLine(TPar* par) : Par(par) {
  if (par && par->LineCount() > 0) {
    const TLine& last = *par->Lines->back();
    StreamStart = last.StreamStart + last.StreamLength;
    FirstChar = last.FirstChar + last.CharCount;
  }
}

TLine::~TLine() = default;

bool TLine::EndsWithBreak() const {
  if (CharCount <= 0 || !Par) return false;
  const int32_t last = FirstChar + CharCount - 1;
  if (last < 0 || last >= Par->CharCount()) return false;
  const uint8_t code = Par->CharCodes.Data()[last];
  return code == ccColumnBreak || code == ccLineBreak || code == ccPageBreak;
}

TLineFormatter::~TLineFormatter() = default;

void RegisterLineFormatter(TLineFormatter* formatter) { gLineFormatter = formatter; }

TLineFormatter* LineFormatter() { return gLineFormatter; }
