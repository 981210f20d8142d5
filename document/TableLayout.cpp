/*
 * Steps the flow over a whole table to the paragraph after its end.
 */
#include "document/Boxes.h"
#include "document/Doc.h"
#include "document/FlowLayout.h"

bool LayoutTableBlock(TFlowState& flow) {
  TDoc& doc = *flow.Box->Doc;
  const TDocRange table = doc.GetTableRange(flow.Range.Start.Par);
  MakeDocPos(table.End.Par + 1, 0, flow.Range.Start);
  return true;
}
