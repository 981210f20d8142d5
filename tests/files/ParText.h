#pragma once
// A paragraph as text for the tests of readers and the builder: plain characters as they are, a
// paragraph mark as "|", every other record as [code:value]; a damaged stream fails the test.
#include <gtest/gtest.h>

#include <string>

#include "document/ContentStream.h"
#include "document/Par.h"

inline std::string ParText(const TPar& par) {
  std::string out;
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text)
      out.append(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
    else if (item.Kind == TStreamItemKind::Record && item.Code == rcSpecialChar && item.Value == ccParMark)
      out += "|";
    else if (item.Kind == TStreamItemKind::Record)
      out += "[" + std::to_string(item.Code) + ":" + std::to_string(item.Value) + "]";
  }
  EXPECT_FALSE(walker.Damaged());
  return out;
}
